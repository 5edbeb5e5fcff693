// What most tests include, precompiled once per test executable: parsing GoogleTest
// and Qt again for each test file was most of the tests' build time.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>
