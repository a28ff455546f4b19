// A fixture for pictures checked by pixel: the Qt application, the default
// settings and a palette pinned to known system colours (window white, text
// black, active caption RGB(10, 36, 106), button face RGB(212, 208, 200)),
// all put back afterwards.
#pragma once

#include "common/QtTestApp.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

class PinnedPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        m_palette = QApplication::palette();
        QPalette pinned = m_palette;
        pinned.setColor(QPalette::Base, Qt::white);
        pinned.setColor(QPalette::Text, Qt::black);
        pinned.setColor(QPalette::Highlight, QColor(10, 36, 106));
        pinned.setColor(QPalette::Button, QColor(212, 208, 200));
        QApplication::setPalette(pinned);
    }
    void TearDown() override {
        QApplication::setPalette(m_palette);
        SetDefaultSettings();
    }
    QPalette m_palette;
};
