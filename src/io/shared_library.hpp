// A shared library opened when it is first needed rather than when the program starts: the
// PNG renderer brings some fifty libraries with it, whose loading would cost every other run
// of cellconv twenty-five times what its own work does.
#pragma once

#include <string>

class SharedLibrary {
 public:
  // Opens the library of this file name (a soname, looked up as the system's loader does).
  explicit SharedLibrary(const char* name);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  [[nodiscard]] bool isOpen() const { return handle_ != nullptr; }

  // The function of this name, or null; `Function` is its pointer type.
  template <typename Function>
  [[nodiscard]] Function function(const char* name) const {
    return reinterpret_cast<Function>(address(name));
  }

  // Why the library or a function could not be had.
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  [[nodiscard]] void* address(const char* name) const;

  void* handle_ = nullptr;
  mutable std::string failure_;
};
