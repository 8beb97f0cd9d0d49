#pragma once
// The screenshot's capture and save.
//
// printScreen draws MainLayer (the game screen only, no popups) into one
// window-sized render target that is kept for the run and cleared before
// every capture. beginSavePrintScreen asks the Java part for a file path
// ("getSDPictures"), writes the capture there, and 0.3 s later tells Java to
// save it to the pictures (mode 1, "savePrintScreen") or to mail it (mode 2,
// "sendEmailPrintScreen"). Without "getSDPictures" Java is still told.
// An empty path, or a write that fails, ends the save there: no Java call,
// and the capture is not marked saved, so the player can try again. Once a
// capture is saved, further taps hand the same file to Java again without
// writing it anew.
#include <string>

#include "kvt/base/Ref.h"

namespace kvt {
class RenderTexture;
}

class PrintScreenManager {
 public:
  enum FORMAT { FORMAT_PNG = 0, FORMAT_JPG = 1 };
  static constexpr double kJavaDelay = 0.3;

  static PrintScreenManager* getInstance();

  // The render target with a fresh capture of the game screen; null when
  // it cannot be made.
  kvt::RenderTexture* printScreen();
  void savePrintScreen();
  void sendEmailPrintScreen();
  void beginSavePrintScreen();
  void savePrintScreening();

  // Writes the capture to exactly `path`; its type follows the extension
  // (".png": PNG, with alpha when `keepAlpha`; ".jpg"/".jpeg": JPEG), whatever
  // `format` says. Another extension, no capture or a failed write: false.
  bool printSaveToFile(const std::string& path, FORMAT format, bool keepAlpha);

  bool saved = false;
  int mode = 0;

 private:
  PrintScreenManager() = default;
  kvt::RefPtr<kvt::RenderTexture> _renderTarget;
};
