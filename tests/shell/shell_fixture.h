#pragma once

#include "data/data_module.h"
#include "data/esquema.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "support/temp_base.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A delivered database in a temporary folder, a scripted dialog service, and the data module
// created on it the way the program creates it, after `prepare` has removed any table files.
struct ShellFixture : ::testing::Test {
    dialogs::ScriptedDialogs dialogs;
    std::unique_ptr<TempBase> temp;
    std::unique_ptr<TData1> dm;

    void SetUp() override { fresh(); }

    void TearDown() override
    {
        dm.reset();
        temp.reset();
    }

    // Starts again on a new delivered database (for tables of cases).
    void fresh()
    {
        TearDown(); // the old folder gives the configuration back before the new one takes it
        temp = std::make_unique<TempBase>();
        temp->crear();
        dialogs.shown.clear();
        dialogs.beeps = 0;
    }

    QString base() const { return temp->base(); }

    // Removes these table files, then creates the data module; forgets what it told the user.
    void prepare(const QStringList& missingFiles = {})
    {
        for (const QString& f : missingFiles)
            ASSERT_TRUE(QFile::remove(base() + QLatin1Char('/') + f)) << f.toStdString();
        dm = std::make_unique<TData1>(temp->root());
        dialogs.shown.clear();
    }

    // Stores the agent's row, with its name (which may be empty: the row is written past the
    // module's checks then).
    void storeAgent(const QString& name)
    {
        engine::Dataset& a = dm->TAgente;
        auto checks = a.beforePost;
        if (name.isEmpty())
            a.beforePost = nullptr;
        a.insert();
        auto set = [&a](const char* f, const QVariant& v) { a.fieldByName(QString::fromLatin1(f)).setValue(v); };
        if (!name.isEmpty())
            set("Razon_Social", name);
        set("CUIT", QStringLiteral("20123456786"));
        set("InscripcionIIBB", QStringLiteral("123456"));
        set("DomicilioFiscal", QStringLiteral("SAN MARTIN 100"));
        set("LocalidadFiscal", QStringLiteral("ROSARIO"));
        set("CPFiscal", 2000);
        set("ProvinciaFiscal", QStringLiteral("SANTA FE"));
        set("DomicilioComercial", QStringLiteral("SAN MARTIN 100"));
        set("LocalidadComercial", QStringLiteral("ROSARIO"));
        set("CPComercial", 2000);
        set("ProvinciaComercial", QStringLiteral("SANTA FE"));
        a.post();
        a.beforePost = checks;
    }

    // The captions shown so far, in order.
    QStringList captions() const
    {
        QStringList out;
        for (const auto& s : dialogs.shown)
            out << s.caption;
        return out;
    }
};
