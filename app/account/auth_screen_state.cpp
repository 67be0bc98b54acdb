/*
 * Takes the user from the intro to a session, by password or by a code sent by mail. An action
 * that sends a request first checks m_busy and the input, then sets m_busy and starts a coroutine
 * that waits on Brain. A failure clears m_busy and fills in the error texts, while a sent code
 * moves the step to Code and starts the resend countdown. The state can be destroyed during a
 * wait, so the coroutines hold it through a QPointer and test that before touching it.
 */
#include "account/auth_screen_state.h"

#include "backend/brain.h"
#include "platform/app_settings.h"
#include "platform/feedback.h"
#include "platform/url_opener.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>
#include <QUrl>
#include <exception>

namespace {

// The context in these macros must match the one said() passes to translate(); with another one
// the lookup finds no entry and the English text is shown.
constexpr const char* kInvalidEmail = QT_TRANSLATE_NOOP("AuthScreen", "Enter a valid email address.");
constexpr const char* kPasswordMissingField = QT_TRANSLATE_NOOP("AuthScreen", "Enter your password.");
constexpr const char* kPasswordMissingBanner = QT_TRANSLATE_NOOP(
    "AuthScreen", "Enter your password to sign in (or tap \"Email me a 6-digit code instead\").");
constexpr const char* kWrongPasswordField = QT_TRANSLATE_NOOP("AuthScreen", "Wrong email or password.");
constexpr const char* kWrongPasswordBanner =
    QT_TRANSLATE_NOOP("AuthScreen", "Wrong email or password. Check your details and try again.");
constexpr const char* kNoSuchAccount = QT_TRANSLATE_NOOP("AuthScreen", "No Pelmora account uses that email");
constexpr const char* kCodeNotSent =
    QT_TRANSLATE_NOOP("AuthScreen", "Could not send the code. Check the email and try again.");
constexpr const char* kCodeTooShort =
    QT_TRANSLATE_NOOP("AuthScreen", "Enter the 6-digit code from your email.");
constexpr const char* kCodeRejected =
    QT_TRANSLATE_NOOP("AuthScreen", "That code didn't work. Check it, or resend a new one.");
const QString kPrivacyPath = QStringLiteral("/privacy.html");

// The screen's fixed texts are kept untranslated above and translated where they are shown.
QString said(const char* text) {
    return QCoreApplication::translate("AuthScreen", text);
}

// Only the failure's text form tells a missing account from any other refusal.
bool meansNoSuchAccount(const QString& failureText) {
    // Lower-casing makes the match ignore case. "User not found" and "Signups not allowed" count
    // as a missing account, while "Not authorized" has none of the second words and gets the
    // general message.
    const QString text = failureText.toLower();
    return text.contains(QLatin1String("not")) &&
           (text.contains(QLatin1String("found")) || text.contains(QLatin1String("exist")) ||
            text.contains(QLatin1String("signup")));
}

QString textOf(const std::exception& failure) {
    return QString::fromUtf8(failure.what());
}

} // namespace

TimerCountdownTicker::TimerCountdownTicker(QObject* parent)
    : CountdownTicker(parent)
    , timer(new QTimer(this)) {
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &CountdownTicker::ticked);
}

void TimerCountdownTicker::start() {
    timer->start();
}
void TimerCountdownTicker::stop() {
    timer->stop();
}
bool TimerCountdownTicker::isActive() const {
    return timer->isActive();
}

AuthScreenState::AuthScreenState(QObject* parent)
    : QObject(parent) {
    setTicker(new TimerCountdownTicker);
}

AuthScreenState::~AuthScreenState() {
    cancelResendTimer();
}

// Swaps the clock without losing a running countdown: whether the old ticker was active has to be
// read before it is deleted, and the new one starts only after its signal is connected. The
// constructor calls this with no ticker held, so nothing starts then. The argument must be neither
// null nor the ticker already held.
void AuthScreenState::setTicker(CountdownTicker* ticker) {
    const bool running = m_ticker && m_ticker->isActive();
    delete m_ticker;
    m_ticker = ticker;
    m_ticker->setParent(this);
    connect(m_ticker, &CountdownTicker::ticked, this, &AuthScreenState::onTick);
    if (running) m_ticker->start();
}

QString AuthScreenState::codeSubtitle() const {
    return QCoreApplication::translate("AuthScreen", "We sent a 6-digit code to %1.").arg(m_sentTo);
}

QString AuthScreenState::resendLabel() const {
    if (m_resendSeconds > 0)
        return QCoreApplication::translate("AuthScreen", "Resend code in %1s").arg(m_resendSeconds);
    return QCoreApplication::translate("AuthScreen", "Resend code");
}

void AuthScreenState::setPage(int page) {
    if (page == m_page) return;
    m_page = page;
    emit pageChanged();
}

void AuthScreenState::setEmail(const QString& email) {
    // Returning on an equal value keeps a two-way binding from signalling in a loop. An edit
    // clears this field's own error but leaves the banner in m_error.
    if (email == m_email) return;
    m_email = email;
    emit emailChanged();
    if (!m_emailError.isEmpty()) setEmailError({});
}

void AuthScreenState::setPassword(const QString& password) {
    if (password == m_password) return;
    m_password = password;
    emit passwordChanged();
    if (!m_passwordError.isEmpty()) setPasswordError({});
}

void AuthScreenState::setCode(const QString& code) {
    // Digits only, at most six: whatever arrives (typing, paste, autofill) is reduced to that.
    QString digits;
    for (const QChar c : code) {
        // "12 34-567" becomes "123456": the space and the dash are skipped and the seventh digit
        // is dropped.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < codeDigits) digits.append(c);
    }
    const bool changed = digits != m_code;
    m_code = digits;
    // Always notify so a view that showed a rejected character is set back.
    emit codeChanged();
    // The sixth digit submits the code by itself. Requiring a change keeps a view that writes the
    // same code back from sending it again.
    if (changed && m_code.trimmed().size() == codeDigits && !m_busy) verify();
}

void AuthScreenState::goToSignIn() {
    if (m_busy) return;
    Feedback::instance().selectionClick();
    setStep(Step::Email);
    clearErrors();
    emit focusRequested(Field::EmailField);
}

// Stops the ticker and sets the seconds to zero, so no countdown runs on under the intro. The
// typed email and password are kept.
void AuthScreenState::backToIntro() {
    if (m_busy) return;
    cancelResendTimer();
    emit focusRequested(Field::NoField);
    setStep(Step::Intro);
    clearErrors();
    setResendSeconds(0);
}

// Checks the address before the password, so when both are wrong only the address is reported. The
// address is trimmed but the password is used as typed, since spaces may belong to it.
void AuthScreenState::signInWithPassword() {
    if (m_busy) return;
    const QString address = m_email.trimmed();
    const QString password = m_password;
    if (!looksLikeEmail(address)) {
        setEmailError(said(kInvalidEmail));
        setError(said(kInvalidEmail));
        emit focusRequested(Field::EmailField);
        Feedback::instance().heavyImpact();
        return;
    }
    if (password.isEmpty()) {
        setPasswordError(said(kPasswordMissingField));
        setError(said(kPasswordMissingBanner));
        emit focusRequested(Field::PasswordField);
        Feedback::instance().heavyImpact();
        return;
    }
    Feedback::instance().lightImpact();
    setBusy(true);
    clearErrors();
    runSignIn(address, password);
}

// The lambda captures nothing and takes its data as parameters: those are stored in the coroutine
// frame, while captures would live in the lambda object, which is gone once this statement ends.
// On success m_busy stays set, which keeps the other actions blocked until the screen is replaced.
void AuthScreenState::runSignIn(QString address, QString password) {
    [](QPointer<AuthScreenState> self, QString address, QString password) -> QCoro::Task<> {
        try {
            co_await Brain::instance().signIn(address, password);
        } catch (const std::exception&) {
            if (!self) co_return;
            self->setBusy(false);
            self->setPasswordError(said(kWrongPasswordField));
            self->setError(said(kWrongPasswordBanner));
            Feedback::instance().heavyImpact();
        }
    }(this, std::move(address), std::move(password));
}

void AuthScreenState::sendCode() {
    if (m_busy) return;
    const QString address = m_email.trimmed();
    if (!looksLikeEmail(address)) {
        setEmailError(said(kInvalidEmail));
        Feedback::instance().heavyImpact();
        return;
    }
    Feedback::instance().lightImpact();
    setBusy(true);
    clearErrors();
    runSendCode(address);
}

void AuthScreenState::runSendCode(QString address) {
    [](QPointer<AuthScreenState> self, QString address) -> QCoro::Task<> {
        QString failureText;
        try {
            co_await Brain::instance().requestEmailOtp(address);
        } catch (const std::exception& failure) {
            failureText = textOf(failure);
            // Logged before the QPointer test, so the failure is recorded even when the screen has
            // gone.
            Brain::instance().logError(QStringLiteral("auth"), QStringLiteral("requestEmailOtp failed"),
                                       failureText);
            if (!self) co_return;
            self->setBusy(false);
            self->setEmailError(meansNoSuchAccount(failureText) ? said(kNoSuchAccount) : said(kCodeNotSent));
            Feedback::instance().heavyImpact();
            co_return;
        }
        if (!self) co_return;
        self->setBusy(false);
        // Records the address the request was made with, not the current m_email, which may have
        // been edited during the wait. The subtitle and runVerify() both rely on it.
        if (self->m_sentTo != address) {
            self->m_sentTo = address;
            emit self->sentToChanged();
        }
        // If the code step is already showing, setStep() does nothing and only the countdown
        // begins again, from 30.
        self->setStep(Step::Code);
        self->startResendCountdown();
        emit self->focusRequested(Field::CodeField);
    }(this, std::move(address));
}

void AuthScreenState::startResendCountdown() {
    cancelResendTimer();
    setResendSeconds(resendCountdownSeconds);
    m_ticker->start();
}

void AuthScreenState::cancelResendTimer() {
    if (m_ticker) m_ticker->stop();
}

// Counts 30, 29 and so on; the tick that reaches 0 also stops the ticker. qMax keeps a stray tick
// from going below zero.
void AuthScreenState::onTick() {
    setResendSeconds(qMax(0, m_resendSeconds - 1));
    if (m_resendSeconds == 0) cancelResendTimer();
}

// Reached from setCode() on the sixth digit as well as from submit(); the m_busy test keeps the
// two from sending one code twice.
void AuthScreenState::verify() {
    if (m_busy) return;
    const QString code = m_code.trimmed();
    if (code.size() < codeDigits) {
        setError(said(kCodeTooShort));
        Feedback::instance().heavyImpact();
        return;
    }
    Feedback::instance().lightImpact();
    setBusy(true);
    setError({});
    runVerify(code);
}

void AuthScreenState::runVerify(QString code) {
    [](QPointer<AuthScreenState> self, QString sentTo, QString code) -> QCoro::Task<> {
        try {
            co_await Brain::instance().verifyEmailOtp(sentTo, code);
        } catch (const std::exception&) {
            if (!self) co_return;
            // The rejected code stays in m_code. Setting the same digits again does not resend
            // them, but calling verify() does.
            self->setBusy(false);
            self->setError(said(kCodeRejected));
            Feedback::instance().heavyImpact();
        }
    }(this, m_sentTo, std::move(code));
}

void AuthScreenState::changeEmail() {
    if (m_busy) return;
    cancelResendTimer();
    // Clearing the code cannot start a check, because setCode() calls verify() only at six digits.
    setCode({});
    setStep(Step::Email);
    setError({});
    setResendSeconds(0);
    emit focusRequested(Field::EmailField);
}

void AuthScreenState::openPrivacyPolicy() {
    Feedback::instance().selectionClick();
    UrlOpener::instance().openUrl(QUrl(AppSettings::instance().siteUrl() + kPrivacyPath));
}

void AuthScreenState::submitEmail() {
    emit focusRequested(Field::PasswordField);
}

void AuthScreenState::submit() {
    switch (m_step) {
    case Step::Intro:
        goToSignIn();
        break;
    case Step::Email:
        signInWithPassword();
        break;
    case Step::Code:
        verify();
        break;
    }
}

void AuthScreenState::turnPage(int delta) {
    // setPage() does not check its range, so the clamp is here: with three pages, page 2 plus 1
    // stays at 2 and page 0 minus 1 stays at 0.
    if (m_step == Step::Intro) setPage(qBound(0, m_page + delta, pageCount() - 1));
}

// While m_busy is set, changeEmail() and backToIntro() do nothing, yet this still returns true, so
// the key is used up and the step stays.
bool AuthScreenState::goBack() {
    switch (m_step) {
    case Step::Code:
        changeEmail();
        return true;
    case Step::Email:
        backToIntro();
        return true;
    case Step::Intro:
        break;
    }
    return false;
}

void AuthScreenState::setStep(Step step) {
    if (step == m_step) return;
    m_step = step;
    emit stepChanged();
}

void AuthScreenState::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
    // resendEnabled is derived from m_busy and m_resendSeconds, so the setters of both have to
    // announce it, or bindings would keep the old value.
    emit resendEnabledChanged();
}

void AuthScreenState::setError(const QString& text) {
    if (text == m_error) return;
    m_error = text;
    emit errorChanged();
}

void AuthScreenState::setEmailError(const QString& text) {
    if (text == m_emailError) return;
    m_emailError = text;
    emit emailErrorChanged();
}

void AuthScreenState::setPasswordError(const QString& text) {
    if (text == m_passwordError) return;
    m_passwordError = text;
    emit passwordErrorChanged();
}

void AuthScreenState::setResendSeconds(int seconds) {
    if (seconds == m_resendSeconds) return;
    m_resendSeconds = seconds;
    emit resendSecondsChanged();
    emit resendEnabledChanged();
}

void AuthScreenState::clearErrors() {
    setError({});
    setEmailError({});
    setPasswordError({});
}
