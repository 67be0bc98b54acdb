/*
 * Checks a typed password against known leaks once the typing pauses, and words the outcome for
 * the status line. Text goes from setText() through onChanged() to the debounce, whose fired
 * signal starts runCheck(); that awaits Brain and leaves a result or an error text. Titles, texts,
 * glyphs and colours are worked out on read from status(), so code that changes m_checking,
 * m_checkError or m_result must emit statusChanged afterwards.
 */
#include "account/password_checker_state.h"

#include "account/debounce_timer.h"
#include "backend/brain.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <cmath>

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation.
QString say(const char* text) {
    return QCoreApplication::translate("PasswordChecker", text);
}

constexpr auto kChecking = QT_TRANSLATE_NOOP("PasswordChecker", "Checking…");
constexpr auto kCouldNotCheck = QT_TRANSLATE_NOOP("PasswordChecker", "Couldn't check");
constexpr auto kCheckAny = QT_TRANSLATE_NOOP("PasswordChecker", "Check any password");
constexpr auto kFoundIn = QT_TRANSLATE_NOOP("PasswordChecker", "Found in %1 breaches");
constexpr auto kNotFound = QT_TRANSLATE_NOOP("PasswordChecker", "Not found in any breach");
constexpr auto kHashedHere =
    QT_TRANSLATE_NOOP("PasswordChecker", "We hash it on your device. Plaintext never leaves.");
constexpr auto kStopUsing =
    QT_TRANSLATE_NOOP("PasswordChecker", "Stop using this password. Change it everywhere it appears.");
constexpr auto kLooksUnique =
    QT_TRANSLATE_NOOP("PasswordChecker", "Looks unique. Keep it strong and one-site-only.");
// The short forms of a count, "1.3k" and "31.8M".
constexpr auto kThousands = QT_TRANSLATE_NOOP("PasswordChecker", "%1k");
constexpr auto kMillions = QT_TRANSLATE_NOOP("PasswordChecker", "%1M");
constexpr auto kShow = QT_TRANSLATE_NOOP("PasswordChecker", "Show password");
constexpr auto kHide = QT_TRANSLATE_NOOP("PasswordChecker", "Hide password");

} // namespace

PasswordCheckerState::PasswordCheckerState(QObject* parent)
    : QObject(parent) {
    setDebounce(new QtDebounceTimer);
}

PasswordCheckerState::~PasswordCheckerState() {
    // The timer is a child, deleted in ~QObject after this class's members are gone, so it is
    // silenced while they still exist.
    m_debounce->stop();
}

QString PasswordCheckerState::fmt(qint64 count) {
    // One decimal, an exact half rounding up (1250 → 1.3k), as the quotient in double precision; the
    // decimal sign is the locale's, and a short form needs no group separator (999999 → 1000.0k).
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    const auto oneDecimal = [&locale](double value) {
        return locale.toString(std::floor(value * 10.0 + 0.5) / 10.0, 'f', 1);
    };
    // The unit is picked from the raw count, before rounding: 31849734 gives 318.49… + 0.5,
    // floored to 318, so 31.8M.
    if (count >= 1'000'000) return say(kMillions).arg(oneDecimal(double(count) / 1'000'000.0));
    if (count < 1000) return locale.toString(qlonglong(count));
    return say(kThousands).arg(oneDecimal(double(count) / 1000.0));
}

void PasswordCheckerState::setDebounce(DebounceTimer* debounce) {
    // The old clock is deleted before the new one is stored, so the argument must be neither null
    // nor the clock already held. A delay still pending is dropped.
    if (m_debounce) {
        m_debounce->stop();
        delete m_debounce;
    }
    m_debounce = debounce;
    m_debounce->setParent(this);
    // The returned task is discarded: a QCoro task starts at once and runs on without its handle,
    // so checks can overlap.
    connect(m_debounce, &DebounceTimer::fired, this, [this] { runCheck(); });
}

void PasswordCheckerState::setText(const QString& text) {
    const QString limited = text.left(maxChars);
    // Compared after the cut, so input that differs only beyond the limit neither signals nor
    // restarts the delay.
    if (limited == m_text) return;
    m_text = limited;
    emit textChanged();
    onChanged();
}

void PasswordCheckerState::toggleObscure() {
    m_obscure = !m_obscure;
    emit obscureChanged();
}

void PasswordCheckerState::onChanged() {
    m_debounce->stop();
    if (m_text.isEmpty()) {
        clearOutcome();
        return;
    }
    // Each change restarts the full delay: keys at 0, 200 and 400 ms lead to one check at 850 ms.
    // The previous outcome stays until then.
    m_debounce->start(checkDelayMs);
}

void PasswordCheckerState::clearOutcome() {
    m_result.reset();
    m_checkError.reset();
    m_checking = false;
    emit statusChanged();
}

QCoro::Task<> PasswordCheckerState::runCheck() {
    const QString checked = m_text;
    if (checked.isEmpty()) {
        clearOutcome();
        co_return;
    }
    // Turns null when this object is destroyed during the await; after that point members may be
    // touched only once it has been tested.
    QPointer self = this;
    m_checking = true;
    m_checkError.reset();
    emit statusChanged();
    try {
        const PasswordCheckResult answer = co_await Brain::instance().checkPassword(checked);
        if (!self) co_return;
        // Checks run side by side; an answer for text that is no longer there is dropped.
        if (m_text == checked) m_result = answer;
    } catch (const BrainException& refusal) {
        if (!self) co_return;
        m_checkError = refusal.error();
    } catch (const std::exception& failure) {
        if (!self) co_return;
        m_checkError = QString::fromUtf8(failure.what());
    }
    m_checking = false;
    emit statusChanged();
}

PasswordCheckerState::Status PasswordCheckerState::status() const {
    // The order matters: runCheck() leaves an older m_result in place while it waits and when it
    // fails, so both cases must be tested before it.
    if (m_checking) return Status::Checking;
    if (m_checkError) return Status::Failed;
    if (!m_result) return Status::Idle;
    return m_result->leaked ? Status::Leaked : Status::NotLeaked;
}

QString PasswordCheckerState::statusTitle() const {
    switch (status()) {
    case Status::Checking:
        return say(kChecking);
    case Status::Failed:
        return say(kCouldNotCheck);
    case Status::Idle:
        return say(kCheckAny);
    case Status::Leaked:
        // status() returns Leaked only when m_result is set, so it can be read here without a
        // test.
        return say(kFoundIn).arg(fmt(m_result->count));
    case Status::NotLeaked:
        return say(kNotFound);
    }
    return {};
}

QString PasswordCheckerState::statusText() const {
    switch (status()) {
    case Status::Checking:
    case Status::Idle:
        return say(kHashedHere);
    case Status::Failed:
        return *m_checkError;
    case Status::Leaked:
        return say(kStopUsing);
    case Status::NotLeaked:
        return say(kLooksUnique);
    }
    return {};
}

QString PasswordCheckerState::statusGlyph() const {
    switch (status()) {
    case Status::Checking:
        return {}; // a spinner stands there
    case Status::Failed:
        return Icons::error();
    case Status::Idle:
        return Icons::password();
    case Status::Leaked:
        return Icons::warning();
    case Status::NotLeaked:
        return Icons::shieldGood();
    }
    return {};
}

QColor PasswordCheckerState::tone() const {
    switch (status()) {
    case Status::Checking:
        return Theme::color(Palette::secondaryBlue);
    case Status::Failed:
    case Status::Leaked:
        return Theme::color(Palette::statusBad);
    case Status::Idle:
        return Theme::color(Palette::textMuted);
    case Status::NotLeaked:
        return Theme::color(Palette::statusGood);
    }
    return {};
}

QColor PasswordCheckerState::titleTone() const {
    const Status now = status();
    // tone() would give blue while checking and muted when idle; in those two states the title
    // keeps the ordinary text colour.
    return now == Status::Checking || now == Status::Idle ? Theme::color(Palette::textPrimary) : tone();
}

QString PasswordCheckerState::toggleName() const {
    // Names what a press will do, not the present state.
    return m_obscure ? say(kShow) : say(kHide);
}

QString PasswordCheckerState::toggleGlyph() const {
    // An open eye while hidden, a crossed one while shown.
    return m_obscure ? Icons::visibility() : Icons::visibilityOff();
}
