#pragma once

#include <QString>

// The names of the RDF syntax and vocabulary, in their fixed order. The class
// Resource shares its text with the parse type Resource.
struct SRDFResource
{
    SRDFResource();

    QString RDF, Description, ID, about, parseType, resource, Resource, li, nodeID, datatype, xml, lang;
    QString ResourceClass, Literal, XMLLiteral, Class, Property, Datatype, Statement, Bag, Seq, Alt;
    QString Container, ContainerMembershipProperty, List, subject, predicate, object, type, value, first, rest, nil;
    QString rdf, rdfs, xmlns;
};

// The three values of rdf:parseType.
struct SRDFParseType
{
    SRDFParseType();

    QString Collection, Resource, Literal;
};

extern const SRDFResource rdfResource;
extern const SRDFParseType rdfParseType;

// The namespaces a packet may use: each URI as its standard publishes it and
// the prefix this library writes (XMP Basic keeps its older prefix "xap").
extern const QString dcUri, dcUriPrefix;
extern const QString xmpBasicUri, xmpBasicUriPrefix;
extern const QString xmpSchemeUri, xmpSchemeUriPrefix;
extern const QString xmpRightsUri, xmpRightsUriPrefix;
extern const QString xmpMMUri, xmpMMUriPrefix;
extern const QString xmpBJUri, xmpBJUriPrefix;
extern const QString xmpTPgUri, xmpTPgUriPrefix;
extern const QString xmpDMUri, xmpDMUriPrefix;
extern const QString pdfUri, pdfUriPrefix;
extern const QString photoshopUri, photoshopUriPrefix;
extern const QString crsUri, crsUriPrefix;
extern const QString tiffUri, tiffUriPrefix;
extern const QString exifUri, exifUriPrefix;
extern const QString auxUri, auxUriPrefix;
extern const QString iptcCoreUri, iptcCoreUriPrefix;
extern const QString colorantUri, colorantUriPrefix;
extern const QString dimensionUri, dimensionUriPrefix;
extern const QString fontUri, fontUriPrefix;
extern const QString thumbnailUri, thumbnailUriPrefix;
extern const QString resourceEventUri, resourceEventUriPrefix;
extern const QString resourceRefUri, resourceRefUriPrefix;
extern const QString versionUri, versionUriPrefix;
extern const QString jobUri, jobUriPrefix;

// The frame around the descriptions of a packet.
namespace XmpFrame {
extern const QString packetTarget;    // "xpacket"
extern const QString packetBeginData; // empty begin (UTF-8) and the packet id
extern const QString packetEndData;   // a writable packet
extern const QString metaPrefix, metaName, metaUri;
extern const QString toolName, toolText, toolkitName, toolkitText;
extern const QString rdfSyntaxUri, iXPrefix, iXUri;
} // namespace XmpFrame
