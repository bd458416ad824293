#include "app/DataPaths.h"

#ifndef TOVELIN_SOURCE_DIR
#error "TOVELIN_SOURCE_DIR must be defined by the build"
#endif

namespace app {

// A program run from its build folder reads the data of the source tree it was built from.
std::string DefaultAssetsDir() { return std::string(TOVELIN_SOURCE_DIR) + "/assets"; }
std::string DefaultResourcesDir() { return std::string(TOVELIN_SOURCE_DIR) + "/resources"; }

}  // namespace app
