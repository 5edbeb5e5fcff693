#pragma once

#include <QObject>

namespace orvanth::bench {

/// A property and a method as the model declares them, for calls through the bridge.
class BenchObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE set_value)

public:
    int value() const { return value_; }
    void set_value(int value) { value_ = value; }

    Q_INVOKABLE int add(int a, int b) { return a + b + value_; }

private:
    int value_ = 3;
};

} // namespace orvanth::bench
