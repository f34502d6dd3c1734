#include "windowmove.h"
