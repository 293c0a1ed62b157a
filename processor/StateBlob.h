#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Checks on a state blob from the host, made before and after the framework parses it. A saved
    project can carry any bytes; these keep such bytes from crashing the host or reaching the
    parameters as values that are not numbers. Run on whichever thread restores the state. */
namespace StateBlob
{
/** False when the blob's XML text nests elements deeper than any state of ours needs, or carries
    a document type declaration: the framework's parser recurses on both, so either could exhaust
    the caller's stack. Also false when the text does not end with a tag: the parser would take a
    state cut off inside its root's start tag for an empty state. Blobs without a binary-XML
    header and text pass; the framework rejects them itself. */
bool isSafeToParse (const void* data, int sizeInBytes);

/** Removes each "value" property of a "PARAM" child that is not a finite number in full, so the
    framework gives that parameter its default instead. */
void dropNonFiniteParameterValues (juce::ValueTree& state);
} // namespace StateBlob
