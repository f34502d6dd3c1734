#include "rxslider.h"
