#pragma once

#include "backend_http.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// Equality filters: column = value.
using EqFilters = QList<QPair<QString, QString>>;
// A row whose columns are sent in this order.
using OrderedRow = QList<QPair<QString, QJsonValue>>;

// The table API (/rest/v1). Every failure raises PostgrestException.
class TableClient {
public:
    explicit TableClient(BackendHttp& http)
        : m_http(http) {}

    // Select columns of the rows matching filters, expecting at most one row; more is PGRST116 (406).
    QCoro::Task<std::optional<QJsonObject>> selectMaybeSingle(QString table, QString columns,
                                                              EqFilters filters);
    // Update the matching rows; no matching row is not an error.
    QCoro::Task<> update(QString table, QJsonObject values, EqFilters filters);
    QCoro::Task<> insert(QString table, OrderedRow row);

private:
    static QString filterQuery(const EqFilters& filters);
    static void throwIfFailed(const HttpReply& reply);

    BackendHttp& m_http;
};
