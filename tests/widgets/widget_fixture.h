#pragma once

#include "data/esquema.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/engine/alias_registry.h"
#include "platform/engine/dataset.h"
#include "platform/engine/session.h"
#include "support/temp_base.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A fresh database with an open session, a scripted dialog service counting beeps and
// messages, and helpers to open datasets and to show a window with the input focus.
struct WidgetFixture : ::testing::Test {
    dialogs::ScriptedDialogs dialogs;
    TempBase tmp;
    std::unique_ptr<engine::Session> session;
    std::vector<std::unique_ptr<engine::Dataset>> datasets;

    void SetUp() override
    {
        tmp.crear();
        engine::AliasRegistry reg;
        reg.create(QStringLiteral("PruebaControles"), tmp.base(), esquema::kDriver);
        reg.save();
        session = std::make_unique<engine::Session>(QStringLiteral("controles"));
        session->setDatabaseName(QStringLiteral("PruebaControles"));
        session->addPassword(esquema::kPassword);
        session->setLinks(esquema::vinculos());
    }

    void TearDown() override
    {
        datasets.clear();
        session.reset();
    }

    // A dataset over `file`, defined with the schema's fields; opened unless told otherwise.
    engine::Dataset& table(const QString& file, const QString& order = {}, bool open = true)
    {
        auto d = std::make_unique<engine::Dataset>(*session, file);
        d->setTableName(file);
        d->setFieldDefs(esquema::tabla(file).fields);
        if (!order.isEmpty())
            d->setIndexFieldNames(order);
        if (open)
            d->open();
        datasets.push_back(std::move(d));
        return *datasets.back();
    }

    static void person(engine::Dataset& r, const QString& cuit, const QString& name, int postalCode = 0)
    {
        r.insert();
        r.fieldByName(QStringLiteral("CUIT")).setValue(cuit);
        r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(name);
        if (postalCode)
            r.fieldByName(QStringLiteral("CodigoPostal")).setValue(postalCode);
        r.post();
    }

    // The registry with three persons, in name order.
    engine::Dataset& registry()
    {
        engine::Dataset& r = table(QStringLiteral("Retenido.DB"), QStringLiteral("Razon_Social_R"));
        person(r, QStringLiteral("20111111112"), QStringLiteral("ALFA SA"), 1234);
        person(r, QStringLiteral("20222222223"), QStringLiteral("BETA SRL"), 5000);
        person(r, QStringLiteral("20333333334"), QStringLiteral("GAMMA SH"), 7600);
        r.first();
        return r;
    }

    // Shows the window and gives it the input focus, as a user's screen has.
    static void showActive(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Moves the focus to `w` the way Tab does.
    static void tabInto(QWidget& w)
    {
        w.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};
