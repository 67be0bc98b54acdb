#include "platform/notices.h"

Notices& Notices::instance() {
    static Notices* notices = new Notices();
    return *notices;
}
