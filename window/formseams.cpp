/*
 * One shared FormSeams, made on first use and kept for the program's life.
 */
#include "formseams.h"

FormSeams &formSeams() {
    static FormSeams seams;
    return seams;
}
