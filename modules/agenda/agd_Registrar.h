#pragma once

#include <QList>

#include <memory>
#include <vector>

class TacClassRegistrar;
struct QMetaObject;

// Registers a module's classes by name with the application centre while the module is loaded.
class TAgdRegistrar
{
public:
    explicit TAgdRegistrar(QList<const QMetaObject*> classes);
    ~TAgdRegistrar();
    TAgdRegistrar(const TAgdRegistrar&) = delete;
    TAgdRegistrar& operator=(const TAgdRegistrar&) = delete;

    const QList<const QMetaObject*>& Classes() const { return m_classes; }

private:
    QList<const QMetaObject*> m_classes;
    std::vector<std::unique_ptr<TacClassRegistrar>> m_registrars;
};
