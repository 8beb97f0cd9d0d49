#include "kvt/java/InProcessJava.h"

#include <utility>

#include "kvt/base/Log.h"

namespace kvt {
namespace {
const char* kindName(JavaCallKind kind) {
  switch (kind) {
    case JavaCallKind::Void: return "void";
    case JavaCallKind::VoidString: return "void(String)";
    case JavaCallKind::String: return "String";
  }
  return "?";
}
}  // namespace

bool InProcessJava::add(JavaCallKind kind, const std::string& cls, const std::string& method,
                        const std::string& sig, Entry entry) {
  if (!signatureFits(kind, sig)) {
    log("java: cannot register %s.%s%s as a %s method (needs %s)", cls.c_str(), method.c_str(), sig.c_str(),
        kindName(kind), signatureOf(kind));
    return false;
  }
  entry.kind = kind;
  std::lock_guard<std::mutex> lock(_mutex);
  // Class names are stored in slashed form, so "a.b.C" and "a/b/C" share one key. Registering the
  // same key again replaces the earlier handler.
  _entries[Key{slashedClassName(cls), method, sig}] = std::move(entry);
  return true;
}

bool InProcessJava::registerVoid(const std::string& cls, const std::string& method, const std::string& sig,
                                 VoidHandler h) {
  Entry e{JavaCallKind::Void, std::move(h), {}, {}};
  return add(JavaCallKind::Void, cls, method, sig, std::move(e));
}

bool InProcessJava::registerVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                                       VoidStringHandler h) {
  Entry e{JavaCallKind::VoidString, {}, std::move(h), {}};
  return add(JavaCallKind::VoidString, cls, method, sig, std::move(e));
}

bool InProcessJava::registerString(const std::string& cls, const std::string& method, const std::string& sig,
                                   StringHandler h) {
  Entry e{JavaCallKind::String, {}, {}, std::move(h)};
  return add(JavaCallKind::String, cls, method, sig, std::move(e));
}

bool InProcessJava::unregister(const std::string& cls, const std::string& method, const std::string& sig) {
  std::lock_guard<std::mutex> lock(_mutex);
  return _entries.erase(Key{slashedClassName(cls), method, sig}) > 0;
}

std::optional<InProcessJava::Entry> InProcessJava::begin(JavaCallKind kind, const std::string& cls,
                                                         const std::string& method, const std::string& sig,
                                                         std::optional<std::string> arg) {
  const bool fits = signatureFits(kind, sig);
  if (!fits) {
    log("java: a %s call cannot carry %s.%s%s (needs %s)", kindName(kind), cls.c_str(), method.c_str(),
        sig.c_str(), signatureOf(kind));
  }
  std::optional<Entry> entry;
  std::shared_ptr<const CallListener> listener;
  std::optional<JavaCall> seen;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    JavaCall call{slashedClassName(cls), method, sig, kind, std::move(arg), false};
    if (fits) {
      auto it = _entries.find(Key{call.cls, method, sig});
      if (it != _entries.end() && it->second.kind == kind) entry = it->second;
    }
    call.found = entry.has_value();
    _calls.push_back(std::move(call));
    if (_calls.size() > kKeptCalls) _calls.pop_front();
    // The listener gets a copy of its own: once the lock is let go, another
    // thread's call may push this one out of the record.
    listener = _listener;
    if (listener) seen = _calls.back();
  }
  if (listener) (*listener)(*seen);
  return entry;
}

std::vector<JavaCall> InProcessJava::setCallListener(CallListener listener) {
  std::lock_guard<std::mutex> lock(_mutex);
  _listener = listener ? std::make_shared<const CallListener>(std::move(listener)) : nullptr;
  return {_calls.begin(), _calls.end()};
}

bool InProcessJava::callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig) {
  auto e = begin(JavaCallKind::Void, cls, method, sig, std::nullopt);
  if (!e) return false;
  // An entry registered with an empty handler still counts as found: nothing runs and the call
  // returns true.
  if (e->onVoid) e->onVoid();
  return true;
}

bool InProcessJava::callStaticVoidString(const std::string& cls, const std::string& method, const std::string& sig,
                                         const std::string& arg) {
  auto e = begin(JavaCallKind::VoidString, cls, method, sig, arg);
  if (!e) return false;
  if (e->onVoidString) e->onVoidString(arg);
  return true;
}

JavaStringResult InProcessJava::callStaticString(const std::string& cls, const std::string& method,
                                                 const std::string& sig) {
  JavaStringResult r;
  auto e = begin(JavaCallKind::String, cls, method, sig, std::nullopt);
  if (!e) return r;
  r.found = true;
  // A missing handler and one that returns nullopt both stand for a Java null: found and isNull
  // are true. A handler returning "" gives isNull = false with an empty value.
  std::optional<std::string> value = e->onString ? e->onString() : std::nullopt;
  r.isNull = !value.has_value();
  if (value) r.value = std::move(*value);
  return r;
}

bool InProcessJava::hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) {
  std::lock_guard<std::mutex> lock(_mutex);
  return _entries.count(Key{slashedClassName(cls), method, sig}) > 0;
}

std::vector<JavaCall> InProcessJava::calls() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return {_calls.begin(), _calls.end()};
}

// Matches on the method name alone, across classes and signatures, and keeps the order of
// recording.
std::vector<JavaCall> InProcessJava::callsTo(const std::string& method) const {
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<JavaCall> out;
  for (const JavaCall& c : _calls)
    if (c.method == method) out.push_back(c);
  return out;
}

void InProcessJava::clearCalls() {
  std::lock_guard<std::mutex> lock(_mutex);
  _calls.clear();
}

}  // namespace kvt
