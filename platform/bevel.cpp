#include "bevel.h"
