/*
 * Opens a library with dlopen on construction and closes it on destruction, so a function looked
 * up in between must not be called once the object is gone.
 */
#include "io/shared_library.hpp"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    const char* error = dlerror();
    failure_ = error != nullptr ? error : name;
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) {
    dlclose(handle_);
  }
}

void* SharedLibrary::address(const char* name) const {
  void* found = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
  if (found == nullptr && handle_ != nullptr) {
    failure_ = std::string("no function ") + name;
  }
  return found;
}
