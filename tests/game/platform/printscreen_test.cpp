// The screenshot view and its save: the capture framed in "core", the file
// written at exactly the path Java names (a real PNG with alpha), the Java
// save call 0.3 s later, and the paths that must not reach Java: an empty
// path, an unwritable folder, a path that is no picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kvt/render/Image.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "platform/PrintScreenManager.h"
#include "platform/PrintScreenView.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;
namespace fs = std::filesystem;

namespace {

// boot() has to come before open() and any tap: it registers the Java answers and puts the sprite
// on the screen that open() captures. The sprite's centre pixel is how the tests tell a filled
// capture from an empty one.
class Screenshot : public ::testing::Test {
 protected:
  // A game screen that covers only the middle of the window: the rest of
  // the capture is transparent.
  void boot(const std::string& path, bool withPath = true) {
    _path = path;
    h.storeBool("yinsi_agree", true);
    // The answer reads _path each time it is asked, not once at boot, so a test can boot with an
    // empty path and pick the file later. Without withPath the method gets no answer at all.
    if (withPath) h.answerString("getSDPictures", [this]() -> std::optional<std::string> { return _path; });
    h.answerVoid("savePrintScreen");
    h.answerVoid("sendEmailPrintScreen");
    ASSERT_TRUE(h.boot());
    red = Sprite::create("test/red.png");
    const Size win = Director::getInstance()->getWinSize();
    red->setPosition(win.width / 2, win.height / 2);
    MainLayer::getInstance()->addChild(red);
  }
  PrintScreenView* open() {
    auto* view = PrintScreenView::create();
    UiLayer::getInstance()->addChild(view);
    h.frames(1);
    return view;
  }
  Node* button(PrintScreenView* v, const char* name) { return v->getUINode()->getChildByName(name); }
  std::string file(const char* name) { return h.dataDir() + "/" + name; }

  GameHarness h;
  std::string _path;
  Sprite* red = nullptr;
};

TEST_F(Screenshot, TheCaptureFitsTheFrameAndOnlyPhotoAndCloseShow) {
  boot("");
  PrintScreenView* view = open();
  Node* png = button(view, "png");
  Node* core = button(view, "core");
  ASSERT_NE(png, nullptr);
  auto* shot = dynamic_cast<RenderTexture*>(png->getChildByName("print_screen"));
  ASSERT_NE(shot, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(shot->getPixelsWide(), static_cast<int>(win.width));
  // The texture is as wide as the window, so its scale is the frame's scaled size divided by the
  // window's. A core 540 wide at scale 1 in a 720 wide window would give 0.75.
  EXPECT_FLOAT_EQ(shot->getScaleX(), core->getContentSize().width * core->getScaleX() / win.width);
  EXPECT_FLOAT_EQ(shot->getScaleY(), core->getContentSize().height * core->getScaleY() / win.height);
  EXPECT_FALSE(button(view, "email")->isVisible());
  // The stretched frame keeps the buttons round.
  const float sx = view->getUINode()->getScaleX(), sy = view->getUINode()->getScaleY();
  Node* photo = button(view, "photo");
  // What shows is the button's own scale times its parent's. With a parent stretched 1.0 by 1.25,
  // a button at 1.0 by 0.8 comes out at 1.0 both ways.
  EXPECT_NEAR(photo->getScaleX() * sx, photo->getScaleY() * sy, 1e-4);

  EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
  h.advance(0.25);
  EXPECT_FALSE(EffectLayer::getInstance()->isVisible()) << "hidden 0.2 s after opening";
}

TEST_F(Screenshot, PhotoWritesAPngWithAlphaAtThePathAndTellsJava03sLater) {
  boot("");
  _path = file("shot.png");
  PrintScreenView* view = open();
  h.tap(button(view, "photo"));
  ASSERT_TRUE(fs::exists(_path)) << "written at once, before Java hears of it";
  EXPECT_EQ(h.callCount("savePrintScreen"), 0u);
  // The two steps bracket the 0.3 s delay: at 0.25 s the call must not have come, at 0.35 s it
  // must have come exactly once.
  h.advance(0.25);
  EXPECT_EQ(h.callCount("savePrintScreen"), 0u);
  h.advance(0.1);
  EXPECT_EQ(h.callCount("savePrintScreen"), 1u);
  EXPECT_EQ(h.callCount("sendEmailPrintScreen"), 0u);

  std::ifstream in(_path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG starts with the byte 0x89 and then the letters PNG, so the comparison skips one byte.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  Image* image = Image::createWithImageFile(_path);
  ASSERT_NE(image, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  ASSERT_EQ(image->getWidth(), static_cast<int>(win.width));
  ASSERT_EQ(image->getHeight(), static_cast<int>(win.height));
  const Color4B middle = image->getPixel(image->getWidth() / 2, image->getHeight() / 2);
  EXPECT_EQ(middle.r, 255);
  EXPECT_EQ(middle.a, 255);
  EXPECT_EQ(image->getPixel(5, 5).a, 0) << "what the screen leaves empty stays transparent";
}

TEST_F(Screenshot, ASecondTapHandsTheSameFileToJavaWithoutWritingItAgain) {
  boot("");
  _path = file("again.png");
  PrintScreenView* view = open();
  h.tap(button(view, "photo"));
  h.advance(0.4);
  // Deleting the file makes a second write visible, since it would bring the file back. remove()
  // returns true only if there was something to delete, so this also proves that the first tap
  // wrote it.
  ASSERT_TRUE(fs::remove(_path));
  h.tap(button(view, "photo"));
  h.advance(0.4);
  EXPECT_EQ(h.callCount("savePrintScreen"), 2u);
  EXPECT_FALSE(fs::exists(_path));
}

TEST_F(Screenshot, PathsThatCannotBeWrittenMakeNoJavaCallAndCanBeTriedAgain) {
  struct Case {
    const char* what;
    std::string path;
  };
  boot("");
  const Case cases[] = {
      {"empty path", ""},
      {"no such folder", file("missing/folder/shot.png")},
      {"not a picture", file("shot.txt")},
      {"no extension", file("shot")},
  };
  PrintScreenView* view = open();
  // The cases share one view and one manager, so anything a failed attempt left behind would spoil
  // the next case or the good path after the loop. The 0.5 s wait outlasts the 0.3 s delay, so a
  // wrong Java call would be counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _path = c.path;
    h.tap(button(view, "photo"));
    h.advance(0.5);
    EXPECT_EQ(h.callCount("savePrintScreen"), 0u);
    EXPECT_FALSE(PrintScreenManager::getInstance()->saved);
    if (!c.path.empty()) EXPECT_FALSE(fs::exists(c.path));
  }
  _path = file("at-last.png");
  h.tap(button(view, "photo"));
  h.advance(0.5);
  EXPECT_TRUE(fs::exists(_path));
  EXPECT_EQ(h.callCount("savePrintScreen"), 1u);
}

TEST_F(Screenshot, WithoutThePathMethodJavaIsStillToldToSave) {
  boot("", false);
  PrintScreenView* view = open();
  h.tap(button(view, "photo"));
  h.advance(0.25);
  EXPECT_EQ(h.callCount("savePrintScreen"), 0u);
  h.advance(0.1);
  EXPECT_EQ(h.callCount("savePrintScreen"), 1u);
  EXPECT_EQ(h.callCount("getSDPictures"), 0u) << "a missing method is not called";
}

TEST_F(Screenshot, TheMailSaveCallsTheMailMethod) {
  boot("");
  _path = file("mail.jpg");
  open();
  // The mail button is hidden, so the manager is called directly; the view is still opened first
  // because that makes the capture to be saved.
  PrintScreenManager::getInstance()->sendEmailPrintScreen();
  h.advance(0.35);
  EXPECT_EQ(h.callCount("sendEmailPrintScreen"), 1u);
  EXPECT_EQ(h.callCount("savePrintScreen"), 0u);
  std::ifstream in(_path, std::ios::binary);
  uint8_t head[3] = {};
  in.read(reinterpret_cast<char*>(head), 3);
  EXPECT_EQ(Image::detectFormat(head, 3), Image::Format::Jpeg) << "the extension decides the type";
}

TEST_F(Screenshot, ItsTouchesComeBeforeEffectLayersDragBlocker) {
  boot("");
  _path = file("first.png");
  PrintScreenView* view = open();
  Node* drop = Node::create();
  drop->setName("drop_view");
  EffectLayer::getInstance()->addChild(drop);
  EXPECT_EQ(view->getTouchListener()->getFixedPriority(), PrintScreenView::kTouchPriority);
  // The priority check shows only the number; the tap shows that the touch really gets to the
  // button while the drop_view node is in EffectLayer.
  h.tap(button(view, "photo"));
  h.advance(0.4);
  EXPECT_EQ(h.callCount("savePrintScreen"), 1u);
}

TEST_F(Screenshot, TheKeptTargetIsClearedAndMovesToTheNewViewsFrame) {
  boot("");
  PrintScreenView* first = open();
  RenderTexture* shot = dynamic_cast<RenderTexture*>(button(first, "png")->getChildByName("print_screen"));
  ASSERT_NE(shot, nullptr);
  // Alpha 255 here proves that the first capture did fill the target; without it the 0 read after
  // the second open would prove nothing.
  EXPECT_EQ(shot->newImage()->getPixel(shot->getPixelsWide() / 2, shot->getPixelsHigh() / 2).a, 255);

  red->removeFromParent();  // the next capture has nothing in the middle
  PrintScreenView* second = open();
  Node* png2 = button(second, "png");
  EXPECT_EQ(png2->getChildByName("print_screen"), shot) << "one target, kept";
  EXPECT_EQ(shot->getParent(), png2);
  EXPECT_EQ(button(first, "png")->getChildByName("print_screen"), nullptr);
  EXPECT_EQ(shot->newImage()->getPixel(shot->getPixelsWide() / 2, shot->getPixelsHigh() / 2).a, 0)
      << "the last capture is not under the new one";
}

TEST_F(Screenshot, CloseSlidesTheViewOutAndGivesBackTheEffectLayer) {
  boot("");
  PrintScreenView* view = open();
  // Waits past the 0.2 s hiding, and asserts it, so that finding the layer visible at the end can
  // only come from closing.
  h.advance(0.3);
  ASSERT_FALSE(EffectLayer::getInstance()->isVisible());
  WeakRef<Node> weak(view);
  h.tap(button(view, "close"));
  // A quarter second after the tap the view is still alive and has moved right; at 0.6 s it is
  // destroyed. The WeakRef sees this without keeping the view alive.
  h.advance(0.25);
  EXPECT_TRUE(weak);
  EXPECT_GT(view->getPositionX(), 0);
  h.advance(0.35);
  EXPECT_FALSE(weak);
  EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
}

}  // namespace
