# Flags every target of the project links: language level, warnings, Qt safety defines.
add_library(quorvane_common INTERFACE)
target_compile_features(quorvane_common INTERFACE cxx_std_20)
target_compile_options(quorvane_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(quorvane_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

if(QUORVANE_WERROR)
    target_compile_options(quorvane_common INTERFACE -Werror)
endif()

if(QUORVANE_SANITIZE)
    target_compile_options(quorvane_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(quorvane_common INTERFACE -fsanitize=address,undefined)
endif()

# Coverage for libFuzzer and the sanitizers in every object of a fuzzing build; the fuzz targets
# link the fuzzer's own main. Any sanitizer report ends the run.
if(QUORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "QUORVANE_FUZZ needs clang: configure with CMAKE_CXX_COMPILER=clang++")
    endif()
    target_compile_options(quorvane_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_link_options(quorvane_common INTERFACE -fsanitize=address,undefined)
endif()

# Windows programs carry the compiler's runtime inside (libgcc, libstdc++, winpthread), so each
# one runs on its own, beside nothing but the system's DLLs.
if(WIN32)
    target_link_options(quorvane_common INTERFACE -static)
    # Small: each function and datum in a section of its own, so the linker drops what nothing
    # calls, in the program as in the static Qt (built the same way by scripts/windows-qt.sh).
    target_compile_options(quorvane_common INTERFACE -ffunction-sections -fdata-sections)
    target_link_options(quorvane_common INTERFACE -Wl,--gc-sections)
    # Reproducible: the same source gives the same bytes in any folder and at any time, with
    # no build paths in the objects and no link time stamp in the PE header.
    target_compile_options(quorvane_common INTERFACE
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
        -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
    target_link_options(quorvane_common INTERFACE -Wl,--no-insert-timestamp)
endif()
