#pragma once

#include "face.h"
#include "inifile.h"

#include <QString>

#include <memory>

// Program-wide state that lives beside the main window rather than in it. Every initialisation
// of the window replaces Bmp and Ini with new ones; AmPm is written only by the tick.

// The face raster, handed to Img after every change.
inline std::unique_ptr<Face> Bmp;
// The settings file of this run.
inline std::unique_ptr<IniFile> Ini;
// " am" or " pm" from the last tick; empty before the first one.
inline QString AmPm;
