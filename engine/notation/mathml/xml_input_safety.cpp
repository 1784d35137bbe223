#include "engine/notation/mathml/xml_input_safety.h"

#include <mutex>
#include <xercesc/dom/DOMConfiguration.hpp>
#include <xercesc/dom/DOMLSResourceResolver.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace qb::xml_input {

namespace xc = xercesc_3_2;

namespace {

// Answers every DOM request for an outside resource with "none"; together with the
// disabled default resolution nothing is ever opened.
class RefusingResourceResolver final : public xc::DOMLSResourceResolver {
  public:
    xc::DOMLSInput* resolveResource(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*,
                                    const XMLCh*) override {
        return nullptr;
    }
};

RefusingResourceResolver& TheRefusingResourceResolver() {
    static RefusingResourceResolver resolver;
    return resolver;
}

}  // namespace

// Answers every SAX request for an outside entity with an empty text, so the parser
// never falls back to opening the system id itself.
class UntrustedSaxParser::EmptyEntityResolver final : public xc::EntityResolver {
  public:
    xc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
        static const XMLByte kNothing[1] = {0};
        static const XMLCh kEmptyId[] = {0};
        return new xc::MemBufInputSource(kNothing, 0, kEmptyId, false);
    }
};

namespace {

// The parser reports the document type declaration (and so calls doctypeDecl) only
// while a DTD handler is installed; this one ignores everything else it is told.
xc::DTDHandler& IgnoringDtdHandler() {
    static xc::HandlerBase handler;
    return handler;
}

}  // namespace

void EnsureXmlLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { xc::XMLPlatformUtils::Initialize(); });
}

void ConfigureUntrustedDom(xc::DOMConfiguration& config) {
    config.setParameter(xc::XMLUni::fgDOMDisallowDoctype, true);
    config.setParameter(xc::XMLUni::fgXercesLoadExternalDTD, false);
    config.setParameter(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config.setParameter(xc::XMLUni::fgDOMResourceResolver,
                        static_cast<xc::DOMLSResourceResolver*>(&TheRefusingResourceResolver()));
    config.setParameter(xc::XMLUni::fgDOMValidate, false);
    config.setParameter(xc::XMLUni::fgXercesSchema, false);
    config.setParameter(xc::XMLUni::fgXercesSchemaFullChecking, false);
    config.setParameter(xc::XMLUni::fgXercesLoadSchema, false);
    config.setParameter(xc::XMLUni::fgDOMNamespaces, false);
    config.setParameter(xc::XMLUni::fgDOMEntities, false);
    config.setParameter(xc::XMLUni::fgXercesUserAdoptsDOMDocument, false);
}

namespace {

// The library must be running before the parser's own construction.
xc::MemoryManager* StartedMemoryManager() {
    EnsureXmlLibrary();
    return xc::XMLPlatformUtils::fgMemoryManager;
}

}  // namespace

UntrustedSaxParser::UntrustedSaxParser()
    : xc::SAXParser(nullptr, StartedMemoryManager()),
      security_(std::make_unique<xc::SecurityManager>()),
      resolver_(std::make_unique<EmptyEntityResolver>()) {
    setValidationScheme(Val_Never);
    setDoNamespaces(false);
    setDoSchema(false);
    setLoadSchema(false);
    setLoadExternalDTD(false);
    setDisableDefaultEntityResolution(true);
    setEntityResolver(resolver_.get());
    setDTDHandler(&IgnoringDtdHandler());
    security_->setEntityExpansionLimit(kMaxEntityExpansions);
    setSecurityManager(security_.get());
    setExitOnFirstFatalError(true);
}

UntrustedSaxParser::~UntrustedSaxParser() {
    setEntityResolver(nullptr);
    setDTDHandler(nullptr);
    setSecurityManager(nullptr);
}

void UntrustedSaxParser::doctypeDecl(const xc::DTDElementDecl&, const XMLCh* const,
                                     const XMLCh* const, const bool, const bool) {
    throw RefusedXml("The text carries a document type declaration, which is not accepted.");
}

}  // namespace qb::xml_input
