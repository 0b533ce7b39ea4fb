#include "SoftwareRenderer.h"

namespace vorn::frontends {

struct SoftwareRenderer::Impl {
    int width, height;
};

SoftwareRenderer::SoftwareRenderer(int width, int height, std::string, std::string, engine::Logger&)
    : _impl(std::make_unique<Impl>(Impl{width, height})) {}
SoftwareRenderer::~SoftwareRenderer() = default;
void SoftwareRenderer::resize(int width, int height) { _impl->width = width, _impl->height = height; }
void SoftwareRenderer::setLanguage(const std::string&) {}
void SoftwareRenderer::render(const engine::DisplayList&) {}
platform::Picture SoftwareRenderer::capture() const {
    return {_impl->width, _impl->height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(_impl->width) * _impl->height * 3)};
}
int SoftwareRenderer::width() const { return _impl->width; }
int SoftwareRenderer::height() const { return _impl->height; }

}  // namespace vorn::frontends
