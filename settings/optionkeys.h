#pragma once

#include <array>

// The program's options: one table for the order of loading and saving, the key names and the
// defaults.
namespace OptionKeys {

inline constexpr char Section[] = "Option";

enum class Kind { Bool, Integer };

struct Key {
    const char *name;
    Kind kind;
    int defaultValue;
};

enum Index { AutoRun, OnTop, Panz, Transp, Fix, TranspVal, Left, Top, Count };

inline constexpr std::array<Key, Count> All = {{
    {"AutoRun", Kind::Bool, 0},
    {"OnTop", Kind::Bool, 0},
    {"Panz", Kind::Bool, 0},
    {"Transp", Kind::Bool, 0},
    {"Fix", Kind::Bool, 0},
    {"TranspVal", Kind::Integer, 20},
    {"Left", Kind::Integer, 400},
    {"Top", Kind::Integer, 300},
}};

} // namespace OptionKeys
