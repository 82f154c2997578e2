// SPDX-License-Identifier: MIT
#include "openal.h"

#include <dlfcn.h>

namespace tarnwick {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA, which OpenAL falls back on, complains on stderr at every try. Its
// complaints are silenced before OpenAL loads it, and OpenAL then finds the same library loaded.
void silenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept for the run
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(quietAlsa);
}

}  // namespace

std::optional<OpenAL> OpenAL::open(const char* file) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    OpenAL al;
    bool found = true;
#define TARNWICK_OPENAL_FIND(name, type)                                          \
    al.name = reinterpret_cast<type>(dlsym(library, #name));                     \
    found = found && al.name != nullptr;
    TARNWICK_OPENAL_FUNCTIONS(TARNWICK_OPENAL_FIND)
#undef TARNWICK_OPENAL_FIND
    if (!found) {
        dlclose(library);
        return std::nullopt;
    }
    return al;  // never closed: OpenAL's own threads may outlive any owner here
}

const OpenAL* OpenAL::system() {
    static const std::optional<OpenAL> al = [] {
        silenceAlsa();
        return open("libopenal.so.1");
    }();
    return al ? &*al : nullptr;
}

}  // namespace tarnwick
