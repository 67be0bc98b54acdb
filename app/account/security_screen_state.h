#pragma once

#include "records/dwm_records.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AddEmailSheetState;
class PasswordCheckerState;

// The dark web monitor's screen: the status header, the password check, the watched addresses
// with the add row and its sheet, and the breaches found. It loads once when made, again on
// "Retry" and after an address was added; nothing on it is logged.
class SecurityScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The route table makes the security screen's state.")
    Q_PROPERTY(bool loading READ loading NOTIFY loadChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY loadChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY loadChanged)
    Q_PROPERTY(QString headerGlyph READ headerGlyph NOTIFY loadChanged)
    Q_PROPERTY(QColor headerTone READ headerTone NOTIFY loadChanged)
    Q_PROPERTY(QVariantList emails READ emails NOTIFY loadChanged)
    Q_PROPERTY(QString addRowText READ addRowText NOTIFY loadChanged)
    Q_PROPERTY(QVariantList hits READ hits NOTIFY loadChanged)
    Q_PROPERTY(PasswordCheckerState* checker READ checker CONSTANT)
    Q_PROPERTY(AddEmailSheetState* sheet READ sheet NOTIFY sheetChanged)

public:
    static constexpr int maxDataClasses = 6;

    explicit SecurityScreenState(QObject* parent = nullptr);
    ~SecurityScreenState() override;

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadError.has_value(); }
    std::optional<QString> loadError() const { return m_loadError; }
    const std::optional<DwmSummary>& summary() const { return m_summary; }
    bool adding() const { return m_adding; }
    QString headerTitle() const;
    QString headerText() const;
    QString headerGlyph() const;
    QColor headerTone() const;
    // Each watched address: address, line, lineTone, glyph, glyphTone, watching (the end dot).
    QVariantList emails() const;
    QString addRowText() const;
    // Each breach: title, year (empty without a date), chips.
    QVariantList hits() const;
    PasswordCheckerState* checker() const { return m_checker; }
    AddEmailSheetState* sheet() const { return m_sheet; }

    // The "Retry" of the e-mail card.
    Q_INVOKABLE void load();
    // The add row: asks for an address, adds it, reloads.
    Q_INVOKABLE void promptAddEmail();

signals:
    void loadChanged();
    void addingChanged();
    void sheetChanged();
    // An address was added and the summary reloaded; the home reloads its own summary.
    void summaryChanged();

private:
    QCoro::Task<> loadTask();
    QCoro::Task<> promptAddEmailTask();
    QList<DwmAsset> emailAssets() const;
    int totalHits() const { return m_summary ? m_summary->totalHits : 0; }
    void setAdding(bool adding);

    std::optional<DwmSummary> m_summary;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    bool m_adding = false;
    PasswordCheckerState* m_checker;
    AddEmailSheetState* m_sheet = nullptr;
};
