#pragma once

#include <QString>

#include <vector>

class QIODevice;

namespace orvanth::io::avd {

class Element;

/**
 * Writes a drawable's XML to a device in blocks, as its elements come, in the layout
 * dom_text() gives with an indent of 4: an element a line, its attributes in dom_text()'s
 * order. An element is opened with begin() and closed with end(), the elements written in
 * between being its children; write() writes one with all its children.
 */
class TextWriter
{
public:
    explicit TextWriter(QIODevice& device) : device(device) {}

    /// Opens an element with the tag and attributes of @p element (not its children).
    void begin(const Element& element);
    void end();
    void write(const Element& element);
    /// Writes what is left to the device; false when any write to it failed.
    bool finish();

private:
    /// Ends the start tag of the open element, which has a child after all.
    void close_start_tag();
    void indent();
    void flush_if_full();
    void write_out();

    QIODevice& device;
    bool failed = false;
    QString out;
    /// The tags of the open elements, outermost first.
    std::vector<QString> open;
    /// Whether the last element opened has had no child yet: its start tag is left open, to be closed as "/>" if none comes.
    bool start_tag_open = false;
};

} // namespace orvanth::io::avd
