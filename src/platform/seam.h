// A named replaceable entry that the layer above fills in at start. Calling
// one that nobody installed is a wiring fault: it names the seam on stderr and
// aborts, instead of doing nothing. The core's service table and every hook a
// lower library offers to the ones above it are made of these.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Reports a call of a seam that was never installed and aborts.
[[noreturn]] void missingSeam(const char* name);

template <class Sig>
class Seam;

// One replaceable entry with its name; empty until installed.
template <class R, class... Args>
class Seam<R(Args...)> {
public:
    explicit Seam(const char* name) : name_(name) {}
    Seam& operator=(std::function<R(Args...)> fn) {
        fn_ = std::move(fn);
        return *this;
    }
    R operator()(Args... args) const {
        if (!fn_) missingSeam(name_);
        return fn_(std::forward<Args>(args)...);
    }
    bool installed() const { return static_cast<bool>(fn_); }
    void uninstall() { fn_ = nullptr; }
    const char* name() const { return name_; }

private:
    const char* name_;
    std::function<R(Args...)> fn_;
};

// The names of the given seams that are not installed, in their order.
template <class... Seams>
std::vector<std::string> uninstalledSeams(const Seams&... seams) {
    std::vector<std::string> names;
    ((seams.installed() ? void() : void(names.emplace_back(seams.name()))), ...);
    return names;
}

}  // namespace platform
