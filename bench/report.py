#!/usr/bin/env python3
"""The figures table of bench/README.md, made from the benchmarks' JSON output.

Run every benchmark program with --benchmark_format=json (or --benchmark_out=FILE
--benchmark_out_format=json), one file per program named <program>.json, then

    bench/report.py OUT_DIR/*.json > table.md

One row per benchmark (its name without the arguments): what it times, its input,
its target, the last figure of each argument set, and the machine the figure was
taken on (cores and load average from the JSON's context). A figure is the CPU time
of one iteration, or the wall time where the benchmark measures real time (names
ending in "real_time"); a few benchmarks report a counter instead (peak memory, a
ratio, differing pixels), named in the figure.
"""

import json
import os
import sys

# (program, benchmark) -> (what it times, input, target). The inputs and targets
# restate the banner of each benchmark's source; a benchmark missing here is
# listed with its name only, so a new one shows up in the table at once.
ROWS = {
    # bench/app
    ("document_undo_bench", "BM_PushUndo"): ("an undo push: a full copy of the style, backups off", "100 pieces in 20 sizes", ""),
    ("document_undo_bench", "BM_Undo"): ("an undo: the newest snapshot swapped in", "100 pieces in 20 sizes", ""),
    ("document_undo_bench", "BM_PushUndoWithBackup"): ("an undo push with the per-step backup (arg 3: 0 push, 1 push and whole backup, 2 twenty pushes filling the list)", "40-point bordered pieces; args: pieces, sizes, mode", ""),
    ("document_undo_bench", "BM_FullUndoListMemory"): ("heap held by a full undo list (30 snapshots) over one copy", "100 pieces in 20 sizes", "about 30 copies"),
    ("view_draw_bench", "BM_RedrawAllSizesOpenGL"): ("one OpenGL frame of the style, every size shown", "100 pieces (40-point borders, seams, grain lines) in 20 sizes, 500 drafting lines, 1280 x 900", "30 ms"),
    ("view_draw_bench", "BM_RedrawBaseSizeOpenGL"): ("one OpenGL frame, the base size only", "the view bench style", ""),
    ("view_draw_bench", "BM_KeptFrameWithBandOpenGL"): ("a repaint from the kept frame with a moving band over it", "the view bench style", ""),
    ("view_draw_bench", "BM_ChangedFrameWithBandOpenGL"): ("a changed frame: full redraw, its capture and the band", "the view bench style", ""),
    ("view_draw_bench", "BM_MovedViewFrameOpenGL"): ("a frame after a one-pixel pan, pieces moving with the view", "the view bench style", ""),
    ("view_draw_bench", "BM_ChangedFrameTiledOpenGL"): ("a changed frame drawn as bands on worker threads", "the view bench style; args: workers, bands each", ""),
    ("view_draw_bench", "BM_MovedViewFrameTiledOpenGL"): ("a one-pixel pan drawn as bands on worker threads", "the view bench style; args: workers, bands", ""),
    ("view_draw_bench", "BM_MovedKeptFramePixelsOpenGL"): ("pixels where a kept frame moved by a pixel differs from a frame drawn there", "the view bench style", ""),
    ("view_draw_bench", "BM_ZoomedViewFrameOpenGL"): ("a frame after a zoom step (every screen form made again)", "the view bench style", ""),
    ("view_draw_bench", "BM_FirstFrameAfterOpenAllSizesTiledOpenGL"): ("the first frame after an open, in bands, workers starting within it", "the view bench style read back; arg: workers", ""),
    ("view_draw_bench", "BM_FirstFrameAfterOpenAllSizesOpenGL"): ("the first frame after an open, every size (outlines built by the frame)", "the view bench style read back", ""),
    ("view_draw_bench", "BM_FirstFrameAfterOpenBaseSizeOpenGL"): ("the first frame after an open, the base size only", "the view bench style read back", ""),
    ("view_draw_bench", "BM_FirstFrameAfterOpenAllSizesBuildOnly"): ("the outline build the first frame after an open does, no frame", "the view bench style read back", ""),
    ("view_draw_bench", "BM_RedrawAllSizesGdi"): ("one frame on the GDI path into an image, every size", "the view bench style", ""),
    ("view_draw_bench", "BM_ChangedFrameWithBandGdi"): ("a changed GDI frame: redraw into the back buffer, its copy kept, the band", "the view bench style", ""),
    ("view_draw_bench", "BM_PannedViewFrame"): ("the shown view panned one pixel a frame (anchored kept frame)", "the view bench style in a shown view; args: tiles, margin", ""),
    ("view_draw_bench", "BM_ChangedViewFrame"): ("a whole frame of the shown view, the kept frame dropped", "the view bench style in a shown view; args: tiles, margin", ""),
    ("view_draw_bench", "BM_LocalChangeViewFrame"): ("a frame after a local change, drawn only where the record differs", "arg 1: 0 a piece's border point moved in every size, 1 a drafting line's point; arg 2: tiles", ""),
    # bench/archive, bench/drawing
    ("archive_bench", "BM_ReadFromMemory"): ("archive reads of point lists and GBK strings from memory", "1,000 records of a Chinese name, values and a 200-point polyline", ""),
    ("archive_bench", "BM_ReadFromDisk"): ("the same reads from a disk file", "1,000 records as above", ""),
    ("archive_bench", "BM_WriteToMemory"): ("archive writes of the same records to memory", "1,000 records as above", ""),
    ("drawing_bench", "BM_TextExtentOneCharacter"): ("a one-character text extent through the Qt metrics", "arg: font height", ""),
    ("drawing_bench", "BM_PolylineOnImage"): ("a polyline on the QPainter device context", "arg: pen style (0 solid, 2 dot)", ""),
    ("drawing_bench", "BM_TextOutOnImage"): ("a text drawn on the QPainter device context", "one line of text", ""),
    ("drawing_bench", "BM_RasterizeSegments"): ("GDI-rule line rasterizing", "a set of segments", ""),
    # bench/exchange
    ("astm_export_bench", "BM_ASTMConvert"): ("AAMA/ASTM export: the conversion of the copy", "40 pieces in 12 sizes, 120-point graded borders; arg: 1 base size + rules, 2 every size", ""),
    ("astm_export_bench", "BM_ASTMCutLines"): ("AAMA/ASTM export: the cut lines in every size", "as above", ""),
    ("astm_export_bench", "BM_ASTMWrite"): ("AAMA/ASTM export: writing the bytes", "as above", ""),
    ("astm_export_bench", "BM_ASTMWriterLines"): ("the DXF line writer alone", "a polyline of 100,000 vertices", ""),
    ("astm_export_bench", "BM_ASTMExportWhole"): ("the whole export after the dialogs: copy, convert, write, save", "as above", ""),
    ("acad_import_bench", "BM_AcadImport"): ("AutoCAD DXF import: scan, grouping and voting, pieces", "40 closed outlines of 60 points, 2,000 lines, 500 polylines", "200 ms"),
    ("acad_import_bench", "BM_AcadImportChained"): ("the same without the outlines: parts chained into contours", "500 polylines into 125 squares, 2,000 lines", "200 ms"),
    ("acad_import_bench", "BM_AcadImportSquares"): ("a sheet of squares, each its own piece", "arg: squares", "2 s for 100,000"),
    ("acad_import_bench", "BM_AcadImportSquaresWithLines"): ("the same with a line inside each square", "arg: squares", "linear in the squares"),
    ("acad_import_bench", "BM_AcadImportLooseLines"): ("loose lines offered to the chaining", "arg: lines, none meeting another", "linear in the lines"),
    ("dxf_import_bench", "BM_DxfImportGraded"): ("AAMA/ASTM import, parse to rebuilt pieces", "40 pieces in 12 sizes, 150-point cut lines, a rule file of 30 rules a piece", "well under 50 ms"),
    ("dxf_import_bench", "BM_DxfImportGradedSeams"): ("the same with seam allowance recognition (even allowance)", "as above, a sew line 10 mm inside", "well under 50 ms"),
    ("dxf_import_bench", "BM_DxfImportGradedUnevenSeams"): ("the same with an uneven allowance", "allowance from 10 to 30 mm", "well under 50 ms"),
    ("dxf_import_bench", "BM_DxfPerSizeImportPeak"): ("peak resident memory of a per-size import", "78 pieces; arg 2: sizes (one block per piece and size)", "400 MB"),
    ("dxf_import_bench", "BM_DxfImportSmallBlocks"): ("many small blocks: the finishing steps", "args: blocks, seam recognition", "2 s for 20,000"),
    ("tiip_import_bench", "BM_TIIPImport"): ("TIIP import with the command's grading fix", "40 pieces in 5 sizes, 120-point borders, one block per piece and size", "50 ms"),
    ("tiip_import_bench", "BM_TIIPImportReaderOnly"): ("the TIIP reader alone", "as above", "50 ms"),
    ("tiip_import_bench", "BM_TIIPImportAndOutlines"): ("the import and the view's first build of every outline", "as above", ""),
    ("tiip_import_bench", "BM_TIIPPerSizeImportPeak"): ("peak resident memory of a per-size import", "78 pieces; arg 2: sizes", "400 MB"),
    # bench/geometry
    ("geometry_bench", "OffsetWithLoopRemoval"): ("a 0.2 mm mitred offset of a closed outline with its loops removed", "arg: vertices", ""),
    ("geometry_bench", "LoopRemovalIndexed"): ("loop removal through the segment box tree", "arg: vertices", ""),
    ("geometry_bench", "LoopRemovalPlain"): ("loop removal by the plain scan", "arg: vertices", ""),
    ("geometry_bench", "SplineSampling"): ("a spline sampled along a wave", "arg: points 20 mm apart", ""),
    ("geometry_bench", "PolylineIntersectionIndexed"): ("polyline crossings through the box tree", "two 5,000-vertex polylines crossing 20 times", ""),
    ("geometry_bench", "PolylineIntersectionPlain"): ("polyline crossings by the plain scan", "as above", ""),
    ("offset_clipper_bench", "SeamOffset"): ("our seam offset with loop removal", "arg: vertices of a curled outline", "the ratio to Clipper"),
    ("offset_clipper_bench", "ClipperMitredOffset"): ("the Clipper library's mitred offset of the same outline", "arg: vertices", ""),
    ("offset_clipper_bench", "ClipperMitredOffsetIntoLists"): ("the same with Clipper's rings turned into point lists", "arg: vertices", ""),
    # bench/model
    ("craft_library_bench", "BM_CraftLibraryRead"): ("reading a craft picture library into records", "10,000 elements", "50 ms"),
    ("curve_bench", "BM_SeamOutline100PointsAllSizes"): ("the cut line of a border in every size", "a 100-point border", ""),
    ("curve_bench", "BM_CurveRebuildPerPoint"): ("one border rebuilt in every size (flat per point when linear)", "arg: control points", ""),
    ("curve_bench", "BM_FiftyPieceStyleRebuild"): ("a style rebuilt after a change marking every size", "50 pieces", ""),
    ("dart_pleat_bench", "BM_FoldedBorderAllSizes"): ("a border with darts and pleats folded in, rebuilt in every size", "1 m x 0.6 m border, 10 darts and 10 pleats, 20 sizes", ""),
    ("dart_pleat_bench", "BM_PlainBorderAllSizes"): ("the same border without darts and pleats", "as above", ""),
    ("element_update_bench", "BM_CurveUpdateOneSize"): ("the update after one grading point moved in one size", "a 300-point border in 12 sizes, a 300-node line on it", ""),
    ("element_update_bench", "BM_CurveUpdateAllSizes"): ("the same point moved in every size", "as above", ""),
    ("large_piece_file_bench", "BM_SaveLargePiece"): ("the save of one piece of many primitives to memory", "arg: grain lines on one piece, 3 sizes", "linear in the count"),
    ("large_piece_file_bench", "BM_SaveLargePieceAfterEdit"): ("the first save after an edit (the reduced record built again)", "as above", "linear in the count"),
    ("large_piece_file_bench", "BM_OpenLargePiece"): ("the open of that piece from memory", "as above", "linear in the count"),
    ("large_piece_file_bench", "BM_SaveLargePieceOpenedFromDisk"): ("the save of a piece opened from a disk file (kept records read back)", "as above", "linear in the count"),
    ("large_piece_file_bench", "BM_SaveLargePieceToFile"): ("the document's own save to a file: temporary file, flush, rename", "as above", "linear in the count"),
    ("large_piece_file_bench", "BM_WriteLargePieceToFile"): ("the same save up to the flush", "as above", "linear in the count"),
    ("large_piece_file_bench", "BM_OpenLargePieceFromDisk"): ("the open from a disk file", "as above", "linear in the count"),
    ("notch_bench", "BM_RebuildEverySize"): ("notches and assistant curves rebuilt in every size", "a 200-point border, 200 notches, 50 assistant curves, 20 sizes", ""),
    ("notch_bench", "BM_RepaintUnchangedView"): ("a repaint with the view unchanged", "as above", ""),
    ("notch_bench", "BM_RepaintAfterZoom"): ("a repaint after a zoom", "as above", ""),
    ("piece_mirror_bench", "BM_MirrorPattern"): ("a whole-piece mirror", "a 400-point border, 50 notches, 10 V-darts, 20 sizes", ""),
    ("quilt_bench", "BM_QuiltRebuildEverySize"): ("quilting lines rebuilt in every size", "crossing families 3 mm apart over 1 m x 1 m, 20 sizes", ""),
    ("quilt_bench", "BM_QuiltRepaintUnchangedView"): ("a repaint with the view unchanged", "as above", ""),
    ("save_bench", "BM_SteadySave"): ("a save to memory with every outline built", "40-point bordered pieces; args: pieces, sizes", ""),
    ("save_bench", "BM_FirstSaveAfterOpen"): ("the first save after an open, building what the read left", "args: pieces, sizes", ""),
    ("save_bench", "BM_FirstSaveAfterOpenToFile"): ("the same as the program saves: temporary file, flush, rename", "args: pieces, sizes", ""),
    ("save_bench", "BM_FirstSaveAfterOpeningTheFile"): ("the first save after opening the file itself (kept records read back)", "args: pieces, sizes", ""),
    ("save_bench", "BM_FirstSaveAfterOneEdit"): ("the first save after an open and one moved point", "args: pieces, sizes", ""),
    ("save_bench", "BM_OutlineBuildAfterOpen"): ("the outline build alone on a number of threads", "args: pieces, sizes, threads", ""),
    ("model_bench", "BM_WriteStyle"): ("writing a design file to memory", "100 pieces in 20 sizes, 2,000 design lines", ""),
    ("model_bench", "BM_ReadStyle"): ("reading it back with the passes after reading", "as above", ""),
    ("model_bench", "BM_CopyStyle"): ("the full style copy an undo step takes", "as above", ""),
    # bench/output
    ("plot_bench", "BM_PlotStyleApart"): ("the plot command into a plot folder", "100 pieces of 120 points, 5 sizes apart, HPGL on a 1600 mm roll; args: seam amounts, page culling, order optimisation", ""),
    ("plot_bench", "BM_SharedLineRemoval"): ("the shared-line removal of the RS274D driver", "200 pieces sharing their sides", ""),
    ("plot_bench", "BM_ChineseStrokeText"): ("stroke text through the plot job", "5,000 Chinese characters, 10 mm high", ""),
    # bench/template
    ("template_bench", "BM_TemplateRead"): ("reading a drafting template", "5,000 points in chains of 50, 1,000 lines, 12 sizes", "20 ms"),
    ("template_bench", "BM_TemplateEveryPosition"): ("every point's position in every size", "as above", ""),
    ("template_bench", "BM_TemplatePropagateFromRoot"): ("a change propagated from the common root", "as above", ""),
    ("template_bench", "BM_TemplateEverySplinePolyline"): ("every spline's polyline in every size", "300 open splines of 12 points, 12 sizes", "150 ms"),
    ("template_bench", "BM_TemplateMoveAnchorRebuildSplines"): ("one moved anchor and its ten splines rebuilt in every size", "as above", "2 ms"),
    ("template_bench", "BM_TemplateLabelledBoundsFirst"): ("the bounds with every label laid out and measured anew", "2,000 polar points with their labels", "30 ms"),
    ("template_bench", "BM_TemplateLabelledBoundsAgain"): ("the same bounds with the layouts kept", "as above", "2 ms"),
    ("template_bench", "BM_TemplateNearestCrossing"): ("the crossing nearest a spot of one line", "3,000 lines and 1,000 polylines of 100 vertices", ""),
    ("template_bench", "BM_TemplateBuildOuterOutline"): ("a template piece's cut line in one size, every corner type", "2,000 outline points", "10 ms"),
    ("template_bench", "BM_TemplateOutlineEverySize"): ("the piece's cut line in every size", "2,000 outline points, 20 sizes", "250 ms"),
    ("template_bench", "BM_TemplatePieceItemsEverySize"): ("a piece with its notches and darts worked out in every size", "2,000 outline points, 200 notches, 10 V-darts, 20 sizes", "0.4 s"),
    ("template_bench", "BM_TemplateShapedOuterOutline"): ("the shaped cut line of one size", "as above", "5 ms"),
    ("template_bench", "BM_TemplateFramedItemsEverySize"): ("every shape of the framed items and the shaped cut line", "140 darts and pleats of every framed kind, 20 sizes", "0.3 s"),
    # bench/tools
    ("adjust_bench", "BM_BorderDragMove"): ("one move of a control point dragged on a curve segment, chord guides shown", "100 pieces and a 2,000-point border, 20 sizes; arg: 0 snapping, 1 Ctrl held, 2 snapping and the border rebuilt in the size", "5 ms"),
    ("adjust_bench", "BM_ParallelPieceUpdate"): ("one drag update of the parallel adjustment", "an assistant curve of 1,000 nodes", "5 ms"),
    ("adjust_bench", "BM_PleatSpread"): ("one spread of a through pleat", "a 2,000-point border with 200 point marks, 20 sizes", "20 ms"),
    ("adjust_bench", "BM_ParallelMoveMouseMove"): ("one mouse move of the parallel move of border parts", "three runs of 100 control points on 2,000-point borders", "5 ms"),
    ("adjust_bench", "BM_MoveRotateDragMove"): ("one node drag move of the move-rotate adjustment", "three groups of 200 copy lines, 20 sizes", "5 ms"),
    ("corner_bench", "BM_RoundCornerMove"): ("one step-2 move of the round corner", "two lines of 500 samples; arg: 0 Bezier, 1 arc", "5 ms"),
    ("corner_bench", "BM_ArcCutRadiusEdit"): ("one radius edit of the arc corner cut", "two lines of 20 key points", "5 ms"),
    ("cutting_bench", "BM_FindContourAmong60Waves"): ("the scissors' contour search after a pick", "60 crossing waves of 200 samples", "10 ms"),
    ("cutting_bench", "BM_MakePieceFrom20Curves"): ("the cut of a piece from a ring of curve lines", "20 curve lines of 40 nodes", "50 ms"),
    ("cutting_bench", "BM_SeamBoxMoveOver100Pieces"): ("one move of the seam tool's box", "100 placed pieces of 40-point borders", "5 ms"),
    ("cutting_bench", "BM_TraceMoveAlong2000Lines"): ("one move of the traced contour with its proposals", "2,000 visible lines end to end", "5 ms"),
    ("cutting_bench", "BM_FirstSeamExchangeOf300PointBorder"): ("the first seam-and-border exchange", "a 300-point border, 20 notches, two darts, a pleat, 20 sizes", "300 ms"),
    ("cutting_bench", "BM_RepeatedSeamExchangeOf300PointBorder"): ("the exchange repeated", "as above", "30 ms"),
    ("dart_bench", "BM_TransferDartDialogEdit"): ("one edit of the partial dart transfer dialog", "three dart elements cut from a 2,000-point line", "5 ms"),
    ("dart_bench", "BM_SmoothingCloseRuns"): ("smoothing with darts closed: one step opening or closing all runs", "a 1,000-point border with six V-darts, 20 sizes", "5 ms"),
    ("dart_bench", "BM_SmoothingJointDrag"): ("smoothing with darts closed: a drag of a closed dart's joint", "as above", "5 ms"),
    ("dart_bench", "BM_SpreadElements"): ("one edit of a spread dialog", "20 slashes across a 2,000-point sleeve cap", "5 ms"),
    ("dart_bench", "BM_VDartHover"): ("the V-dart tool's hover", "100 pieces in 5 sizes", "2 ms"),
    ("dart_bench", "BM_CloseDartSectionTurn"): ("a move of the close-dart tool", "a 500-point section beside a V-dart, 20 sizes", "5 ms"),
    ("dart_bench", "BM_VDartMadeAndBorderCut"): ("a V-dart made on a piece and its border cut", "a 500-point border with seam records, 20 sizes", "20 ms"),
    ("dart_bench", "BM_EnlargePreview"): ("a move of the enlarge tool while it sets the distance", "ten outlines of 500 points", "10 ms"),
    ("dart_bench", "BM_SleeveNotchRepaint"): ("one repaint of the sleeve notch tool with its dialog open", "four runs of five curved edges, 20 sizes", "5 ms"),
    ("dart_bench", "BM_RotateDartMove"): ("one preview move of the rotate-dart tool", "a 2,000-point border, 20 sizes", "3 ms"),
    ("dart_bench", "BM_RotateDartWidthEdit"): ("one width edit of its dialog", "as above", "10 ms"),
    ("dart_bench", "BM_DividePiece"): ("a divide along an assistant line", "300 border points, 5 darts, 50 notches, 30 texts, 20 sizes", "100 ms"),
    ("dart_bench", "BM_FoldOutPiece"): ("a fold-out beyond a chord", "as above", "50 ms"),
    ("detail_bench", "BM_NotchOnGradedBorder"): ("a notch clicked on a graded border", "a 2,000-point border, 20 sizes", "20 ms"),
    ("detail_bench", "BM_PicLibApplyFrame"): ("the craft picture frame turned by a corner, one move", "50 lines of 100 nodes and 50 texts", "5 ms"),
    ("detail_bench", "BM_WholePieceInterlining"): ("a whole-piece interlining", "a 1,000-point border of 100 corners, 20 sizes", "300 ms"),
    ("drafting_bench", "BM_PenHoverMove"): ("one hover move of the intelligent pen", "2,000 drafting lines, 100 pieces, 5 sizes", "5 ms"),
    ("drafting_bench", "BM_LineToolMoveWith100Points"): ("one move of the line tool rebuilding its splines", "100 placed curve points", "5 ms"),
    ("drafting_bench", "BM_ParallelMove"): ("one step-1 move of the parallel tool", "a spline of 1,000 samples; arg: 0 offset, 1 copy mode", "5 ms"),
    ("drafting_bench", "BM_DividerArcsMove"): ("one move of the divider with its arcs", "that spline, count 9", "5 ms"),
    ("drafting_bench", "BM_AlignEdgeMove"): ("one edge-step move of align", "50 lines against a 2,000-point edge", "10 ms"),
    ("grading_bench", "BM_RegionNetwork1000Lines"): ("the region network of the drafting", "about 1,000 drafting lines in a 22 x 22 grid", "1 s"),
    ("grading_bench", "BM_RegionClick"): ("one region click on it", "as above", "20 ms"),
    ("grading_bench", "BM_LengthSearch20Sizes"): ("the length search of one line", "a 20-point line, 20 sizes", "200 ms"),
    ("grading_bench", "BM_BorderFollowHover"): ("one hover move of the border-follow tool", "100 pieces with 500 assistant lines", "5 ms"),
    ("grading_bench", "BM_UnParallelPreview1000Samples"): ("the non-parallel edge's preview after one typed distance", "an assistant line of 1,000 nodes", "5 ms"),
    ("grading_bench", "BM_CompareLengthFill10Items30Sizes"): ("the length-comparison window refilled", "10 sections of 40-point borders, 30 sizes", "30 ms"),
    ("grading_bench", "BM_ParallelGradeApply"): ("parallel grading applied", "a 2,000-point border, 8 segments, 2 assistant curves, 20 sizes", "100 ms"),
    ("grading_bench", "BM_ProportionChordUpdate1000Nodes"): ("one drag update of the proportional adjustment, chord mode", "a 1,000-node line, 20 sizes", "5 ms"),
    ("join_bench", "BM_JoinPatterns"): ("joining two pieces along their common edge", "two 300-point pieces, 50 notches, five V-darts, 20 sizes", "100 ms"),
    ("line_edit_bench", "BM_AdjustLengthOnA300PointBorderIn20Sizes"): ("a length fit of the line adjust", "151 of 300 control points of a graded border, 20 sizes", "300 ms"),
    ("line_edit_bench", "BM_StretchKeystrokeOnA200NodeCurve"): ("one keystroke of the curve-length dialog", "a 200-node curve", "10 ms"),
    ("line_edit_bench", "BM_Join50Lines"): ("joining lines", "50 lines", "20 ms"),
    ("line_style_bench", "BM_CorrectA2000PointStretchIn20Sizes"): ("a horizontal/vertical correction of a border stretch", "2,000 points on a turned piece, 20 sizes", "20 ms"),
    ("line_style_bench", "BM_AssociateAtAPointOfA300PrimitivePiece"): ("associating the points that meet at a clicked point", "300 primitives with 500-point borders, 20 sizes", "20 ms"),
    ("merge_adjust_bench", "BM_MergeAdjustNodeDrag"): ("one mouse move of the merge adjustment dragging a node", "three 500-point borders, 20 sizes", "5 ms"),
    ("merge_adjust_bench", "BM_MergeAdjustJointDrag"): ("one mouse move sliding the joint along both shoulders", "as above", "5 ms"),
    ("merge_adjust_bench", "BM_MergeAdjustKeepLength"): ("the fixed-length move of the adjustment", "a line of 1,000 samples", "5 ms"),
    ("pick_bench", "BM_PickMouseMove"): ("one mouse move through the pick engine", "arg: curve lines (x4 elements) and 100 pieces, 5 sizes", "0.3 ms at 30,000 elements"),
    ("piece_moves_bench", "BM_MovePieceHeldMove"): ("a move-piece mouse move while holding a piece", "100 shown pieces, 5 sizes", "1 ms"),
    ("piece_moves_bench", "BM_ShrinkageDialogOK"): ("OK of the shrinkage dialog", "500 pieces in 20 sizes", "500 ms"),
    ("piece_symmetry_bench", "BM_CutPieceAlongLine"): ("cutting a piece along a chord", "300 border points, 30 inner lines, quilting, 20 sizes", "50 ms"),
    ("piece_symmetry_bench", "BM_JoinPieces"): ("the extended join along seams of different shape", "a 1,000 mm side bent along a wavy seam", "100 ms"),
    ("pleat_bench", "BM_BuildThroughPleats"): ("a through-pleat construction", "a 500-point border, five through lines, 50 inner items, 20 sizes", "100 ms"),
    ("pleat_bench", "BM_PleatDialogCountChange"): ("one count change of the pleat dialog", "ten through pleats on a 2,000-point border", "10 ms"),
    ("pleat_bench", "BM_PleatSpreadDialogChange"): ("one spread of the designed-pleat dialog", "30 strips between 2,000-point edges, 40 operation lines", "10 ms"),
    ("pleat_bench", "BM_PreviewFoldFlounce"): ("the flounce tool's spread preview", "1,500 mm fold-line chains; args: form, first preview", "20 ms"),
    ("pleat_bench", "BM_PreviewRoundFlounce"): ("the round flounce preview", "2,000 mm inner length; arg: spiral", "20 ms"),
    ("sew_up_bench", "BM_SewUpWalkClick"): ("a walk click of walk and compare", "100 pieces of 2,000-point borders, 5 sizes", "2 ms"),
    ("sew_up_bench", "BM_SewUpWalkMouseMove"): ("a mouse move of the walk with its three picks", "as above", "5 ms"),
    ("spread_bench", "BM_SpreadSections"): ("one keystroke of the cut-apart dialog", "6 sections of 2,000-point edges, 50 inner parts", "5 ms"),
    ("spread_bench", "BM_ArcSpreadPreview"): ("one keystroke of the arc spread's length dialog", "a 1 m base, 2,001 stations, 30 lines of 500 points", "30 ms"),
    ("spread_bench", "BM_DraftingRunOk"): ("OK of a drafting cut-apart run", "200 lines of 100 points over 5 cut lines", "100 ms"),
    ("spread_bench", "BM_PieceRunOk"): ("OK of a piece cut-apart run", "a 300-point border, 50 notches, 20 assistant curves, 5 cuts, 20 sizes", "250 ms"),
    ("spread_bench", "BM_PieceRunKeystroke"): ("one keystroke of that run's dialog", "as above", "10 ms"),
    ("spread_dart_bench", "BM_SpreadAtLines"): ("a sleeve cap spread at five lines in every size", "a 2,000-point cap, 20 sizes", "100 ms"),
    ("spread_dart_bench", "BM_TracePath"): ("one tracing mouse move of the drafting spread-dart tool", "300 lines in a grid", "5 ms"),
    ("symmetry_bench", "BM_SymmetryDragMove"): ("one step-4 move of the symmetric adjustment", "20 lines of 200 nodes; arg: Shift held", "5 ms"),
    ("symmetry_bench", "BM_FixedLengthMove"): ("one step-1 move of the fixed-length adjust", "a curve of 100 nodes", "5 ms"),
    ("symmetry_bench", "BM_ReplaceStretchByStretch"): ("one curve replacement of a border stretch", "300 control points, 20 notches, 4 V-darts, 20 sizes", "50 ms"),
    ("transform_bench", "BM_RotateStep4Move"): ("one step-4 move of the rotate tool", "2,000 selected lines of 100 points", "5 ms"),
}

# Benchmarks whose figure is a counter rather than a time: (counter, unit).
COUNTER_FIGURES = {
    "BM_FullUndoListMemory": ("list_in_copies", "copies"),
    "BM_DxfPerSizeImportPeak": ("peak_rss_MB", "MB"),
    "BM_TIIPPerSizeImportPeak": ("peak_rss_MB", "MB"),
    "BM_MovedKeptFramePixelsOpenGL": ("moved", "pixels differ"),
}


def number(value):
    if value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    if value >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def figure(entry, base):
    counter = COUNTER_FIGURES.get(base)
    if counter and counter[0] in entry:
        return f"{number(entry[counter[0]])} {counter[1]}"
    real = entry["name"].endswith("/real_time")
    value = entry["real_time"] if real else entry["cpu_time"]
    return f"{number(value)} {entry['time_unit'].replace('us', 'µs')}" + (" wall" if real else "")


def arguments(name):
    parts = name.split("/")[1:]
    return "/".join(p for p in parts if p and not p.startswith(("real_time", "iterations:", "min_time:")))


def machine(context):
    """Cores and the load average when the program started: the machines the figures are
    taken on are shared with other builds and tests, and a figure moves with the load."""
    load = context.get("load_avg") or []
    cores = context.get("num_cpus")
    text = f"{cores} cores, shared" if cores else "shared"
    if load:
        busy = bool(cores) and load[0] >= 0.5 * cores
        text += f", load {load[0]:.0f}" + (" (loaded)" if busy else "")
    return text


UNITS = {"ns": 1e-9, "µs": 1e-6, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(text):
    """A figure or target such as "5 ms", "1,234 µs wall" in seconds; None for anything else."""
    words = text.replace(",", "").split()
    if len(words) < 2 or words[1] not in UNITS:
        return None
    try:
        return float(words[0]) * UNITS[words[1]]
    except ValueError:
        return None


def verdict(target, figures):
    """"met" or "not met" for a plain time target ("5 ms", "well under 50 ms") against the
    slowest figure of the row; empty where the target is no plain time."""
    plain = target[len("well under "):] if target.startswith("well under ") else target
    limit = seconds(plain) if " " in plain and len(plain.split()) == 2 else None
    times = [seconds(f.split(": ")[-1]) for f in figures]
    if limit is None or not times or None in times:
        return ""
    return " (met)" if max(times) <= limit else " (not met)"


def main(paths):
    rows = []
    for path in paths:
        program = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        where = machine(data.get("context", {}))
        grouped = {}
        for entry in data.get("benchmarks", []):
            if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
                continue
            base = entry["name"].split("/")[0]
            if entry.get("error_occurred"):
                text = "skipped: " + entry.get("error_message", "error")
            else:
                text = figure(entry, base)
            args = arguments(entry["name"])
            grouped.setdefault(base, []).append(f"{args}: {text}" if args else text)
        for base, figures in grouped.items():
            what, given, target = ROWS.get((program, base), ("", "", ""))
            shown = (target + verdict(target, figures)) if target else "-"
            rows.append((f"`{program}` {base}", what, given, shown, "; ".join(figures), where))
    print("| bench | what it times | input | target | last figure | machine |")
    print("|---|---|---|---|---|---|")
    for row in sorted(rows):
        print("| " + " | ".join(cell.replace("|", "/") for cell in row) + " |")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
