#include "kvt/java/JavaBridge.h"

#include <algorithm>
#include <mutex>

namespace kvt {
namespace {
// Never destroyed: the bridge stays usable for as long as anything runs, and
// no JNI call happens from a static destructor after the VM is gone.
std::mutex& currentMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::shared_ptr<JavaBridge>& currentBridge() {
  static auto* b = new std::shared_ptr<JavaBridge>();
  return *b;
}
}  // namespace

void JavaBridge::setCurrent(std::shared_ptr<JavaBridge> bridge) {
  std::shared_ptr<JavaBridge> old;
  {
    std::lock_guard<std::mutex> lock(currentMutex());
    old = std::move(currentBridge());
    currentBridge() = std::move(bridge);
  }
  // `old` may be the last owner; let it go outside the lock.
}

std::shared_ptr<JavaBridge> JavaBridge::current() {
  std::lock_guard<std::mutex> lock(currentMutex());
  return currentBridge();
}

const char* JavaBridge::signatureOf(JavaCallKind kind) {
  switch (kind) {
    case JavaCallKind::Void: return "()V";
    case JavaCallKind::VoidString: return "(Ljava/lang/String;)V";
    case JavaCallKind::String: return "()Ljava/lang/String;";
  }
  return "";
}

bool JavaBridge::signatureFits(JavaCallKind kind, const std::string& sig) { return sig == signatureOf(kind); }

std::string JavaBridge::slashedClassName(const std::string& cls) {
  std::string s = cls;
  std::replace(s.begin(), s.end(), '.', '/');
  return s;
}

bool javaCallStaticVoid(const std::string& cls, const std::string& method, const std::string& sig) {
  auto b = JavaBridge::current();
  return b && b->callStaticVoid(cls, method, sig);
}

bool javaCallStaticVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                              const std::string& arg) {
  auto b = JavaBridge::current();
  return b && b->callStaticVoidString(cls, method, sig, arg);
}

JavaStringResult javaCallStaticString(const std::string& cls, const std::string& method, const std::string& sig) {
  auto b = JavaBridge::current();
  return b ? b->callStaticString(cls, method, sig) : JavaStringResult{};
}

bool javaHasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) {
  auto b = JavaBridge::current();
  return b && b->hasStaticMethod(cls, method, sig);
}

}  // namespace kvt
