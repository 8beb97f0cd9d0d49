#pragma once
// The game's way into the app's Java part: static methods called by class
// name, method name and JNI signature. Nothing is resolved ahead of time: each
// call looks its method up, and a method that is not there is reported as
// missing so the caller can skip whatever depended on it.
//
// Class names may be written with slashes ("org/kelvatrope/lib/KelvatropeHelper")
// or dots; both backends treat the two spellings as the same class.
//
// Three kinds of call exist, each with the one signature it can carry:
//   callStaticVoid        "()V"
//   callStaticVoidString  "(Ljava/lang/String;)V"
//   callStaticString      "()Ljava/lang/String;"
// Any other signature is refused with a log line and reported as missing:
// through real JNI a mismatched call would be undefined behaviour.
//
// Strings cross as UTF-8 on this side.
#include <memory>
#include <string>

namespace kvt {

struct JavaStringResult {
  bool found = false;   // the method exists and was called
  bool isNull = true;   // Java returned null (or the method is missing, or threw)
  std::string value;    // UTF-8; empty when isNull
};

enum class JavaCallKind { Void, VoidString, String };

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;

  // Each returns false (found == false) when the class or method is missing.
  virtual bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig) = 0;
  virtual bool callStaticVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                                    const std::string& arg) = 0;
  virtual JavaStringResult callStaticString(const std::string& cls, const std::string& method,
                                            const std::string& sig) = 0;
  virtual bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) = 0;

  // The process-wide bridge the game calls through. Null (the start state)
  // makes every method missing. Safe to call from any thread.
  static void setCurrent(std::shared_ptr<JavaBridge> bridge);
  static std::shared_ptr<JavaBridge> current();

  static const char* signatureOf(JavaCallKind kind);
  static bool signatureFits(JavaCallKind kind, const std::string& sig);
  // "a.b.C" -> "a/b/C".
  static std::string slashedClassName(const std::string& cls);
};

// Calls through JavaBridge::current(); with no bridge set, nothing is found.
bool javaCallStaticVoid(const std::string& cls, const std::string& method, const std::string& sig);
bool javaCallStaticVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                              const std::string& arg);
JavaStringResult javaCallStaticString(const std::string& cls, const std::string& method, const std::string& sig);
bool javaHasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig);

}  // namespace kvt
