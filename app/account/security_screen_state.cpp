/*
 * Turns the backend's breach summary into the header, address rows and breach cards of the screen,
 * and adds addresses to be monitored. loadTask() fetches the summary into m_summary, and the
 * getters derive their values from it on read. promptAddEmailTask() opens a sheet, awaits its
 * answer, sends the address to Brain and then loads again. Both coroutines test a QPointer after
 * an await, since the screen may have gone.
 */
#include "account/security_screen_state.h"

#include "account/add_email_sheet_state.h"
#include "account/password_checker_state.h"
#include "backend/brain.h"
#include "platform/notices.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <memory>

namespace {

QString say(const char* text) {
    return QCoreApplication::translate("SecurityScreen", text);
}

constexpr auto kOneBreach = QT_TRANSLATE_NOOP("SecurityScreen", "%1 breach found");
constexpr auto kBreaches = QT_TRANSLATE_NOOP("SecurityScreen", "%1 breaches found");
constexpr auto kReview =
    QT_TRANSLATE_NOOP("SecurityScreen", "Review the breaches below and change those passwords.");
constexpr auto kWatched = QT_TRANSLATE_NOOP("SecurityScreen", "You're being watched over");
constexpr auto kWatchedText = QT_TRANSLATE_NOOP(
    "SecurityScreen", "We're keeping an eye on your details. We'll alert you if they show up in a breach.");
constexpr auto kStayAhead = QT_TRANSLATE_NOOP("SecurityScreen", "Stay ahead of leaks");
constexpr auto kStayAheadText = QT_TRANSLATE_NOOP(
    "SecurityScreen", "Check a password or add an email to start monitoring the dark web for your details.");
constexpr auto kFoundInBreach = QT_TRANSLATE_NOOP("SecurityScreen", "Found in a breach");
constexpr auto kNoBreaches = QT_TRANSLATE_NOOP("SecurityScreen", "No breaches found");
constexpr auto kWatching = QT_TRANSLATE_NOOP("SecurityScreen", "Watching");
constexpr auto kAddFirst = QT_TRANSLATE_NOOP("SecurityScreen", "Add an email to monitor");
constexpr auto kAddAnother = QT_TRANSLATE_NOOP("SecurityScreen", "Add another email");
constexpr auto kNowMonitoring = QT_TRANSLATE_NOOP("SecurityScreen", "Now monitoring %1");
constexpr auto kAddFailed = QT_TRANSLATE_NOOP("SecurityScreen", "Couldn't add that email. Try again.");

const QString kEmailKind = QStringLiteral("email");

} // namespace

SecurityScreenState::SecurityScreenState(QObject* parent)
    : QObject(parent)
    , m_checker(new PasswordCheckerState(this)) {
    loadTask();
}

SecurityScreenState::~SecurityScreenState() {
    // The sheet belongs to the waiting prompt, which then finds the screen gone.
    if (m_sheet) m_sheet->dismiss();
}

void SecurityScreenState::load() {
    loadTask();
}

QCoro::Task<> SecurityScreenState::loadTask() {
    QPointer self = this;
    try {
        // Awaited into a local first: assigning straight to m_summary would write to a destroyed
        // member if the screen went away meanwhile.
        DwmSummary summary = co_await Brain::instance().listBreaches();
        if (!self) co_return;
        m_summary = std::move(summary);
        m_loadError.reset();
    } catch (const std::exception& failure) {
        if (!self) co_return;
        // The last good summary stays: the header and the breaches keep showing it.
        m_loadError = QString::fromUtf8(failure.what());
    }
    // Reached after success and failure alike. This task only lowers the flag, so a reload does
    // not raise it again.
    m_loading = false;
    emit loadChanged();
}

QList<DwmAsset> SecurityScreenState::emailAssets() const {
    QList<DwmAsset> emails;
    // Before the first successful load there is no summary, and the callers treat that like having
    // no address.
    if (!m_summary) return emails;
    for (const DwmAsset& asset : m_summary->assets)
        if (asset.kind == kEmailKind) emails.append(asset);
    return emails;
}

QString SecurityScreenState::headerTitle() const {
    // Hits come first: 1 takes the singular text, 1234 the plural with the locale's digit
    // grouping. Without hits the choice rests on whether an address is listed. headerText() makes
    // the same tests and must change along with this.
    const int n = totalHits();
    if (n > 0) return say(n == 1 ? kOneBreach : kBreaches).arg(QLocale().toString(n));
    return say(emailAssets().isEmpty() ? kStayAhead : kWatched);
}

QString SecurityScreenState::headerText() const {
    if (totalHits() > 0) return say(kReview);
    return say(emailAssets().isEmpty() ? kStayAheadText : kWatchedText);
}

QString SecurityScreenState::headerGlyph() const {
    // The exclamation shield for hits, the check shield otherwise.
    return totalHits() > 0 ? Icons::shieldQuestion() : Icons::shieldGood();
}

QColor SecurityScreenState::headerTone() const {
    return Theme::color(totalHits() > 0 ? Palette::statusBad : Palette::statusGood);
}

QVariantList SecurityScreenState::emails() const {
    QVariantList rows;
    for (const DwmAsset& asset : emailAssets()) {
        // A status other than these two reads as watching, in grey with the plain mail glyph. The
        // watching key is true for clean addresses too.
        const bool leaked = asset.status == QLatin1String("leaked");
        const bool clean = asset.status == QLatin1String("clean");
        const QColor grey = Theme::color(Palette::textMuted);
        const QColor red = Theme::color(Palette::statusBad);
        rows.append(QVariantMap{
            {QStringLiteral("address"), asset.value},
            {QStringLiteral("line"), say(leaked  ? kFoundInBreach
                                         : clean ? kNoBreaches
                                                 : kWatching)},
            {QStringLiteral("lineTone"), leaked ? red : grey},
            {QStringLiteral("glyph"), leaked ? Icons::mailUnread() : Icons::mailOutline()},
            {QStringLiteral("glyphTone"), leaked ? red : grey},
            {QStringLiteral("watching"), !leaked},
        });
    }
    return rows;
}

QString SecurityScreenState::addRowText() const {
    return say(emailAssets().isEmpty() ? kAddFirst : kAddAnother);
}

QVariantList SecurityScreenState::hits() const {
    QVariantList cards;
    if (!m_summary) return cards;
    for (const DwmHit& hit : m_summary->hits) {
        // The year is taken in local time, so 23:30 UTC on 31 December 2019 reads 2020 at UTC+2.
        // It is padded to four digits, and a hit without a date gets an empty string.
        const QString year =
            hit.breachDate
                ? QString::number(hit.breachDate->toLocalTime().date().year()).rightJustified(4, u'0')
                : QString();
        // The title falls back to the breach name. mid() cuts the chips at maxDataClasses and
        // returns a shorter list whole.
        cards.append(QVariantMap{
            {QStringLiteral("title"), hit.breachTitle.value_or(hit.breachName)},
            {QStringLiteral("year"), year},
            {QStringLiteral("chips"), QStringList(hit.dataClasses.mid(0, maxDataClasses))},
        });
    }
    return cards;
}

void SecurityScreenState::setAdding(bool adding) {
    if (adding == m_adding) return;
    m_adding = adding;
    emit addingChanged();
}

void SecurityScreenState::promptAddEmail() {
    promptAddEmailTask();
}

QCoro::Task<> SecurityScreenState::promptAddEmailTask() {
    // One prompt at a time: m_sheet is set while the sheet is open, m_adding while the address is
    // sent and the summary reloaded.
    if (m_adding || m_sheet) co_return;
    QPointer self = this;
    // Owned here, so that it outlives a screen that goes away while it is open.
    const auto sheet = std::make_unique<AddEmailSheetState>();
    QJSEngine::setObjectOwnership(sheet.get(), QJSEngine::CppOwnership);
    const auto answer = sheet->answer();
    m_sheet = sheet.get();
    emit sheetChanged();
    const std::optional<QString> address = co_await *answer;
    if (!self) co_return;
    // Cleared before the sheet is freed at the end of this task, so neither QML nor the destructor
    // reaches for a freed object.
    m_sheet = nullptr;
    emit sheetChanged();
    if (!address || address->isEmpty()) co_return;

    setAdding(true);
    try {
        co_await Brain::instance().addBreachEmail(*address);
        if (!self) co_return;
        // loadTask() keeps its own failures in m_loadError, so a failed reload still ends in the
        // success notice: the address has been added by then.
        co_await loadTask();
        if (!self) co_return;
        emit summaryChanged();
        // A handler of summaryChanged may have destroyed the screen, hence a test with no await
        // before it.
        if (!self) co_return;
        Notices::instance().tell(say(kNowMonitoring).arg(*address));
    } catch (const std::exception&) {
        if (!self) co_return;
        Notices::instance().tellFailure(say(kAddFailed));
    }
    // Success and a reported failure meet here; the early returns skip it because the flag went
    // with the screen.
    setAdding(false);
}
