#pragma once
// A Java part made of C++ handlers: the host and the tests register the
// methods the game may call, and read back every call it made.
//
// Handlers are keyed by (class, method, signature) and run on the calling
// thread, outside the bridge's lock, so a handler may call the bridge again
// or change the registry. A call to anything not registered is reported
// missing and recorded with found == false.
//
// The record keeps the last kKeptCalls calls, so a run of any length stays
// bounded; a listener sees every call as it is made.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "kvt/java/JavaBridge.h"

namespace kvt {

struct JavaCall {
  std::string cls;  // slashed spelling
  std::string method;
  std::string signature;
  JavaCallKind kind = JavaCallKind::Void;
  std::optional<std::string> argument;  // set for callStaticVoidString
  bool found = false;
};

class InProcessJava : public JavaBridge {
 public:
  using VoidHandler = std::function<void()>;
  using VoidStringHandler = std::function<void(const std::string&)>;
  // nullopt is Java's null.
  using StringHandler = std::function<std::optional<std::string>()>;
  using CallListener = std::function<void(const JavaCall&)>;

  static constexpr size_t kKeptCalls = 4096;

  // Each replaces an earlier handler under the same key. A signature that
  // does not fit the kind is refused (logged, false).
  bool registerVoid(const std::string& cls, const std::string& method, const std::string& sig, VoidHandler h);
  bool registerVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                          VoidStringHandler h);
  bool registerString(const std::string& cls, const std::string& method, const std::string& sig, StringHandler h);
  // True when something was registered under the key.
  bool unregister(const std::string& cls, const std::string& method, const std::string& sig);

  bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig) override;
  bool callStaticVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                            const std::string& arg) override;
  JavaStringResult callStaticString(const std::string& cls, const std::string& method,
                                    const std::string& sig) override;
  // A lookup, not a call: not recorded.
  bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) override;

  // The calls so far, in order, up to the last kKeptCalls (copies: other
  // threads may be calling).
  std::vector<JavaCall> calls() const;
  // The kept calls of one method (any class, any signature), in order.
  std::vector<JavaCall> callsTo(const std::string& method) const;
  void clearCalls();
  // Every call made from now on, as it is recorded and before its handler
  // runs, on the calling thread and outside the bridge's lock. Null: none.
  // Returns the calls kept so far, taken in the same moment, so the two
  // together hold each call once.
  std::vector<JavaCall> setCallListener(CallListener listener);

 private:
  using Key = std::tuple<std::string, std::string, std::string>;
  struct Entry {
    JavaCallKind kind;
    VoidHandler onVoid;
    VoidStringHandler onVoidString;
    StringHandler onString;
  };

  bool add(JavaCallKind kind, const std::string& cls, const std::string& method, const std::string& sig,
           Entry entry);
  // Records the call and returns a copy of its entry when one of the right
  // kind is registered.
  std::optional<Entry> begin(JavaCallKind kind, const std::string& cls, const std::string& method,
                             const std::string& sig, std::optional<std::string> arg);

  mutable std::mutex _mutex;
  std::map<Key, Entry> _entries;
  std::deque<JavaCall> _calls;
  // Shared so a call can take it out of the lock while another thread
  // replaces it.
  std::shared_ptr<const CallListener> _listener;
};

}  // namespace kvt
