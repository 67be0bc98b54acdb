/*
 * Hands its callers one shared object, made on the first call and never deleted.
 */
#include "threat/call_protection.h"

CallProtection& CallProtection::instance() {
    static CallProtection* protection = new CallProtection();
    return *protection;
}
