#include "addon_xmp_vocabulary.h"

SRDFResource::SRDFResource()
    : RDF("RDF"), Description("Description"), ID("ID"), about("about"), parseType("parseType"),
      resource("resource"), Resource("Resource"), li("li"), nodeID("nodeID"), datatype("datatype"), xml("xml"),
      lang("lang"), ResourceClass("Resource"), Literal("Literal"), XMLLiteral("XMLLiteral"), Class("Class"),
      Property("Property"), Datatype("Datatype"), Statement("Statement"), Bag("Bag"), Seq("Seq"), Alt("Alt"),
      Container("Container"), ContainerMembershipProperty("ContainerMembershipProperty"), List("List"),
      subject("subject"), predicate("predicate"), object("object"), type("type"), value("value"), first("first"),
      rest("rest"), nil("nil"), rdf("rdf"), rdfs("rdfs"), xmlns("xmlns")
{
}

SRDFParseType::SRDFParseType() : Collection("Collection"), Resource("Resource"), Literal("Literal") {}

// Built in this order when the library is loaded: the records, then the
// namespace pairs, then the frame.
const SRDFResource rdfResource;
const SRDFParseType rdfParseType;

const QString dcUri("http://purl.org/dc/elements/1.1/"), dcUriPrefix("dc");
const QString xmpBasicUri("http://ns.adobe.com/xap/1.0/"), xmpBasicUriPrefix("xap");
const QString xmpSchemeUri("http://ns.adobe.com/xmp/Identifier/qual/1.0/"), xmpSchemeUriPrefix("xmpidq");
const QString xmpRightsUri("http://ns.adobe.com/xap/1.0/rights/"), xmpRightsUriPrefix("xmpRights");
const QString xmpMMUri("http://ns.adobe.com/xap/1.0/mm/"), xmpMMUriPrefix("xmpMM");
const QString xmpBJUri("http://ns.adobe.com/xap/1.0/bj/"), xmpBJUriPrefix("xmpBJ");
const QString xmpTPgUri("http://ns.adobe.com/xap/1.0/t/pg/"), xmpTPgUriPrefix("xmpTPg");
const QString xmpDMUri("http://ns.adobe.com/xmp/1.0/DynamicMedia/"), xmpDMUriPrefix("xmpDM");
const QString pdfUri("http://ns.adobe.com/pdf/1.3/"), pdfUriPrefix("pdf");
const QString photoshopUri("http://ns.adobe.com/photoshop/1.0/"), photoshopUriPrefix("photoshop");
const QString crsUri("http://ns.adobe.com/camera-raw-settings/1.0/"), crsUriPrefix("crs");
const QString tiffUri("http://ns.adobe.com/tiff/1.0/"), tiffUriPrefix("tiff");
const QString exifUri("http://ns.adobe.com/exif/1.0/"), exifUriPrefix("exif");
const QString auxUri("http://ns.adobe.com/exif/1.0/aux/"), auxUriPrefix("aux");
const QString iptcCoreUri("http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"), iptcCoreUriPrefix("Iptc4xmpCore");
const QString colorantUri("http://ns.adobe.com/xap/1.0/g/"), colorantUriPrefix("xapG");
const QString dimensionUri("http://ns.adobe.com/xap/1.0/sType/Dimensions#"), dimensionUriPrefix("stDim");
const QString fontUri("http://ns.adobe.com/xap/1.0/sType/Font#"), fontUriPrefix("stFnt");
const QString thumbnailUri("http://ns.adobe.com/xap/1.0/g/img/"), thumbnailUriPrefix("xapGImg");
const QString resourceEventUri("http://ns.adobe.com/xap/1.0/sType/ResourceEvent#"), resourceEventUriPrefix("stEvt");
const QString resourceRefUri("http://ns.adobe.com/xap/1.0/sType/ResourceRef#"), resourceRefUriPrefix("stRef");
const QString versionUri("http://ns.adobe.com/xap/1.0/sType/Version#"), versionUriPrefix("stVer");
const QString jobUri("http://ns.adobe.com/xap/1.0/sType/Job#"), jobUriPrefix("stJob");

namespace XmpFrame {
const QString packetTarget("xpacket");
const QString packetBeginData("begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"");
const QString packetEndData("end=\"w\"");
const QString metaPrefix("x"), metaName("xmpmeta"), metaUri("adobe:ns:meta/");
const QString toolName("velmoraxmptool"), toolText("velmora xmptool for Adobe-XMP standard 1.0.0.0 by Velmora");
const QString toolkitName("xmptk"), toolkitText("XMP toolkit 3.0-28, framework 1.6");
const QString rdfSyntaxUri("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString iXPrefix("iX"), iXUri("http://ns.adobe.com/iX/1.0/");
} // namespace XmpFrame
