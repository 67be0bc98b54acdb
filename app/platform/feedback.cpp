/*
 * Creates the shared Feedback object on first use and never deletes it.
 */
#include "platform/feedback.h"

Feedback& Feedback::instance() {
    static Feedback* const feedback = new Feedback;
    return *feedback;
}
