#pragma once

#include "core/Variant.h"

#include <QJSValue>
#include <QObject>

class QJSEngine;

namespace kis::report {

class ScriptHost;

// The one object through which scripts reach the running report.
class ScriptBridge : public QObject
{
    Q_OBJECT
public:
    explicit ScriptBridge(ScriptHost& host) : m_host(host) {}

    Q_INVOKABLE QJSValue get(int id, const QString& property);
    Q_INVOKABLE void set(int id, const QString& property, const QJSValue& value);
    Q_INVOKABLE QJSValue fieldValue(int pipeline, const QString& field);
    Q_INVOKABLE QJSValue parameter(const QString& name);
    Q_INVOKABLE void setParameter(const QString& name, const QJSValue& value);
    Q_INVOKABLE int pageNo() const;
    Q_INVOKABLE QString userName() const;
    Q_INVOKABLE void clearPicture(int id);
    Q_INVOKABLE QJSValue call(const QString& function, const QJSValue& args);

    static QJSValue ToScript(QJSEngine& engine, const Variant& value);
    static Variant FromScript(const QJSValue& value);

protected:
    // Scripts must not delete the bridge (its slot deleteLater is callable from them).
    bool event(QEvent* event) override;

private:
    ScriptHost& m_host;
};

} // namespace kis::report
