// Control array elements taken out of use: an unloaded box stops reporting
// to the array at once, but what Qt itself keeps on its destroyed() signal
// (the accessibility cache's entry) still hears of its deletion, so that a
// monitor loading icon windows at every run does not grow.
#include "controls/PictureBox.h"
#include "controls/PictureBoxArray.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

TEST(PictureBoxArray, AnUnloadedElementStopsReportingButItsDeletionIsStillHeard)
{
    QWidget host;
    zel::PictureBoxArray boxes(host, 5, "picIcon");
    zel::PictureBox* box = boxes.Load();
    ASSERT_NE(box, nullptr);
    int paints = 0;
    QObject::connect(&boxes, &zel::PictureBoxArray::Paint, [&paints](int16_t, QPainter&) { ++paints; });
    bool destroyed = false;
    QObject::connect(box, &QObject::destroyed, [&destroyed] { destroyed = true; });

    box->Unload();
    QImage canvas(4, 4, QImage::Format_RGB32);
    QPainter painter(&canvas);
    emit box->Paint(painter);
    EXPECT_EQ(paints, 0) << "unloaded: no longer reported";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(boxes.Element(1), nullptr);
}
