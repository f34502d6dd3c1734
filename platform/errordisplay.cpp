#include "errordisplay.h"
