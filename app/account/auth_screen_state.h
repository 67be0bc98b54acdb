#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QTimer;

// Drives the resend countdown once a second. The screen owns one; tests hand it their own to step
// through the seconds without waiting.
class CountdownTicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void ticked();
};

// A ticker on a one-second QTimer.
class TimerCountdownTicker : public CountdownTicker {
    Q_OBJECT
public:
    explicit TimerCountdownTicker(QObject* parent = nullptr);
    void start() override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer* timer;
};

// State of the sign-in screen: its three steps, the form fields, the errors and every action.
// The screen is replaced by the app root once a session exists, so nothing here navigates after a
// successful sign-in.
class AuthScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY emailErrorChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordErrorChanged)
    Q_PROPERTY(QString sentTo READ sentTo NOTIFY sentToChanged)
    Q_PROPERTY(QString codeSubtitle READ codeSubtitle NOTIFY sentToChanged)
    Q_PROPERTY(int resendSeconds READ resendSeconds NOTIFY resendSecondsChanged)
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY resendSecondsChanged)
    Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY resendEnabledChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)

public:
    enum class Step { Intro, Email, Code };
    Q_ENUM(Step)
    enum class Field { NoField, EmailField, PasswordField, CodeField };
    Q_ENUM(Field)

    static constexpr int resendCountdownSeconds = 30;
    static constexpr int codeDigits = 6;

    explicit AuthScreenState(QObject* parent = nullptr);
    ~AuthScreenState() override;

    Step step() const { return m_step; }
    int page() const { return m_page; }
    void setPage(int page);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    QString sentTo() const { return m_sentTo; }
    QString codeSubtitle() const;
    int resendSeconds() const { return m_resendSeconds; }
    QString resendLabel() const;
    bool resendEnabled() const { return m_resendSeconds == 0 && !m_busy; }
    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString code() const { return m_code; }
    void setCode(const QString& code);
    int codeLength() const { return codeDigits; }
    int pageCount() const { return 3; }

    // Replaces the countdown's clock; the state takes ownership.
    void setTicker(CountdownTicker* ticker);
    CountdownTicker* ticker() const { return m_ticker; }

    Q_INVOKABLE void goToSignIn();
    Q_INVOKABLE void backToIntro();
    Q_INVOKABLE void signInWithPassword();
    Q_INVOKABLE void sendCode();
    Q_INVOKABLE void verify();
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void openPrivacyPolicy();
    // Return in the e-mail field.
    Q_INVOKABLE void submitEmail();
    // Return outside a field: the step's main action.
    Q_INVOKABLE void submit();
    // Arrow keys on the intro pager.
    Q_INVOKABLE void turnPage(int delta);
    // Escape: one step back (code → email → intro); false when there is none, so the key can
    // travel on.
    Q_INVOKABLE bool goBack();

signals:
    void stepChanged();
    void pageChanged();
    void busyChanged();
    void errorChanged();
    void emailErrorChanged();
    void passwordErrorChanged();
    void sentToChanged();
    void resendSecondsChanged();
    void resendEnabledChanged();
    void emailChanged();
    void passwordChanged();
    void codeChanged();
    // The view moves the keyboard focus; Field::NoField removes it.
    void focusRequested(AuthScreenState::Field field);

private:
    void startResendCountdown();
    void cancelResendTimer();
    void onTick();
    void setStep(Step step);
    void setBusy(bool busy);
    void setError(const QString& text);
    void setEmailError(const QString& text);
    void setPasswordError(const QString& text);
    void setResendSeconds(int seconds);
    void clearErrors();
    void runSignIn(QString address, QString password);
    void runSendCode(QString address);
    void runVerify(QString code);

    Step m_step = Step::Intro;
    int m_page = 0;
    bool m_busy = false;
    QString m_error;
    QString m_emailError;
    QString m_passwordError;
    QString m_sentTo;
    int m_resendSeconds = 0;
    QString m_email;
    QString m_password;
    QString m_code;
    CountdownTicker* m_ticker = nullptr;
};
