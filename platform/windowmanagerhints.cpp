#include "windowmanagerhints.h"
