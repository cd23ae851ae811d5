/*
 * Joins the renderer's data path; the join itself creates no folder.
 */
#include "renderer/RendererFolders.h"

#include "engine/storage/AppFolders.h"

namespace quorrix {

std::filesystem::path RendererFolders::Data() { return engine::AppFolders::PersistentData() / "renderer" / "data"; }

}  // namespace quorrix
