#include "x11windowmanagerhints.h"
