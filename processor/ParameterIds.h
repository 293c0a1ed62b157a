#pragma once

/** Identifiers of the host parameters, in host order, and the tree type of the plug-in's state. */
namespace ParameterIds
{
inline constexpr const char* scene = "scene";
inline constexpr const char* space = "space";
inline constexpr const char* size = "size";
inline constexpr const char* tone = "tone";
inline constexpr const char* echo = "echo";
inline constexpr const char* talk = "talk";

/** Names the editor's locked CLEAR control only; there is no host parameter behind it. */
inline constexpr const char* clear = "clear";

/** Tree type of the parameter state, root tag of the saved XML and the plug-in's name. */
inline constexpr const char* stateType = "GLOAMSPIRE";
} // namespace ParameterIds

/** Scene names in scene order; the engine's scene table, the "scene" choices and the editor's scene
    table all follow it, and scenes are matched by these names. */
namespace SceneNames
{
inline constexpr const char* all[] = { "STUDIO", "KARAOKE", "LIVE", "HALL", "CATHEDRAL", "DREAM" };
inline constexpr int count = 6;

/** The first four are the choices of the "scene" parameter. */
inline constexpr int numChoices = 4;
} // namespace SceneNames
