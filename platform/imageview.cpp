#include "imageview.h"
