#pragma once

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::io {

/// The first composition of the document's asset store: the one that is saved,
/// exported or rendered when no other is named. Null without a document or a composition.
model::Composition* first_composition(model::Document* document);

} // namespace orvanth::io
