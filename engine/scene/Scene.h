/*
 * Describes a scene by name, build index and loaded flag. It holds no objects: each object points
 * at its scene, and GetRootObjects searches by that pointer, so a Scene must keep its address
 * while objects refer to it.
 */
#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;

// One loaded (or loading) scene.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
};

}  // namespace engine
