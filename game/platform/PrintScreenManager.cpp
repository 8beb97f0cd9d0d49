/*
 * Captures the game screen into a reused render target, writes it to a path that Java supplies and
 * then has Java act on the file. printScreen has to come before the first save, since
 * printSaveToFile refuses without a target. `mode` carries the player's choice across the delay to
 * savePrintScreening, and `saved` lets repeated taps skip the writing until the next printScreen
 * resets it.
 */
#include "platform/PrintScreenManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/java/JavaBridge.h"
#include "kvt/render/Image.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "shell/MainLayer.h"

using namespace kvt;

namespace {
// Returns the extension in lower case with its dot: "/a/Shot.PNG" gives ".png". A last dot that
// stands before the last slash belongs to a folder, so "/a.b/shot" gives an empty string.
std::string extensionOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}
}  // namespace

PrintScreenManager* PrintScreenManager::getInstance() {
  static PrintScreenManager* instance = new (std::nothrow) PrintScreenManager();
  return instance;
}

RenderTexture* PrintScreenManager::printScreen() {
  // The new capture has not been written yet, so the next save must ask for a path again.
  saved = false;
  if (!_renderTarget) {
    const Size win = Director::getInstance()->getWinSize();
    _renderTarget = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                          RenderTexture::PixelFormat::RGBA8888);
    if (!_renderTarget) return nullptr;
  }
  // The target is reused: without the clear a capture would keep what the
  // last one drew wherever this screen is transparent.
  _renderTarget->beginWithClear(0, 0, 0, 0);
  _renderTarget->visit(MainLayer::getInstance());
  _renderTarget->end();
  return _renderTarget.get();
}

void PrintScreenManager::savePrintScreen() {
  mode = 1;
  beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen() {
  mode = 2;
  beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen() {
  const char* sig = JavaBridge::signatureOf(JavaCallKind::String);
  if (!saved && javaHasStaticMethod(SDKManager::kHelperClass, "getSDPictures", sig)) {
    const JavaStringResult r = javaCallStaticString(SDKManager::kHelperClass, "getSDPictures", sig);
    if (!r.found || r.isNull || r.value.empty()) return;
    if (!printSaveToFile(r.value, FORMAT_PNG, true)) return;
  }
  // The delay runs on the scene and not on the screenshot view, so it does not depend on that view
  // staying open. `mode` is read when the delay ends.
  if (Scene* scene = Director::getInstance()->getRunningScene())
    scene->runAction(Sequence::create(DelayTime::create(kJavaDelay), CallFunc::create([] {
                                        PrintScreenManager::getInstance()->savePrintScreening();
                                      })));
  saved = true;
}

void PrintScreenManager::savePrintScreening() {
  const char* sig = JavaBridge::signatureOf(JavaCallKind::Void);
  if (mode == 1) javaCallStaticVoid(SDKManager::kHelperClass, "savePrintScreen", sig);
  else if (mode == 2) javaCallStaticVoid(SDKManager::kHelperClass, "sendEmailPrintScreen", sig);
}

bool PrintScreenManager::printSaveToFile(const std::string& path, FORMAT, bool keepAlpha) {
  if (!_renderTarget) {
    log("PrintScreenManager: nothing captured to save to %s", path.c_str());
    return false;
  }
  // The type is checked before anything is written, so an unsupported path leaves no file behind.
  const std::string ext = extensionOf(path);
  if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") {
    log("PrintScreenManager: %s is no .png, .jpg or .jpeg path; not saved", path.c_str());
    return false;
  }
  if (ext == ".png" && !keepAlpha) {
    Image* image = _renderTarget->newImage();
    if (!image) return false;
    // Pixels are RGBA with four bytes each, so alpha sits at bytes 3, 7, 11 and so on. Setting it
    // to 255 makes the picture opaque, including places the capture left transparent.
    for (size_t i = 3; i < image->getDataLen(); i += 4) image->getData()[i] = 255;
    return image->saveToFile(path);
  }
  return _renderTarget->saveToFile(path);
}
