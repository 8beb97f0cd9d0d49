// The host's JSON config of the simulated Java part.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "java_part/SimulatedJava.h"

// Merges each input into a config built anew from the defaults, so no input starts from another's
// settings; the error text goes unread.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvt_fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::SimulatedConfig config = host::defaultConfig();
  std::string error;
  // The input has no terminating zero and may hold zeros inside, so its length is passed.
  host::mergeConfig(std::string(reinterpret_cast<const char*>(data), size), config, error);
  return 0;
}
