#include "platform/feedback.h"


Feedback& Feedback::instance() {
    static Feedback* const feedback = new Feedback;
    return *feedback;
}

void Feedback::perform(Kind kind) {
    m_calls.append(kind);
    emit performed(kind);
}
