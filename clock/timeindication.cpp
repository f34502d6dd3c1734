#include "timeindication.h"
